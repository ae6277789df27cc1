// Drelk local service: every address through the engine.
function ipValue(ip) {
  var p = ip.split(".");
  return ((+p[0]) * 16777216) + ((+p[1]) * 65536) + ((+p[2]) * 256) + (+p[3]);
}
function isPrivate(v) {
  return (v >= 167772160 && v <= 184549375) || (v >= 2886729728 && v <= 2887778303) ||
         (v >= 3232235520 && v <= 3232301055);
}
function isLocalUrl(url) {
  var head = url.substring(0, 16).toUpperCase();
  return head == "HTTP://LOCALHOST" || head == "HTTP://127.0.0.1";
}
function FindProxyForURL(url, host) {
  if (isLocalUrl(url)) return "DIRECT;";
  var ip = dnsResolve(host);
  if (!ip) return "PROXY 127.0.0.1:1081;";
  var v = ipValue(ip);
  if (isPrivate(v)) return "DIRECT;";
  return "PROXY 127.0.0.1:1081;";
}
