// Drelk local service: foreign addresses through the engine.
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
var domestic = "2130706440-2130706447|2130706448-2130706459".split("|");
function isDomestic(v) {
  var low = 0, high = domestic.length - 1;
  while (low <= high) {
    var mid = (low + high) >> 1;
    var range = domestic[mid].split("-");
    if (v < +range[0]) high = mid - 1;
    else if (v > +range[1]) low = mid + 1;
    else return true;
  }
  return false;
}
function FindProxyForURL(url, host) {
  if (isLocalUrl(url)) return "DIRECT;";
  var ip = dnsResolve(host);
  if (!ip) return "PROXY 127.0.0.1:1081;";
  var v = ipValue(ip);
  if (isPrivate(v)) return "DIRECT;";
  if (isDomestic(v)) return "DIRECT;";
  return "PROXY 127.0.0.1:1081;";
}
