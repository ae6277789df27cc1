# Sourced: entries for Debian's archive taken from the machine's own apt configuration,
# so the scripts work wherever its sources point and name no host themselves.
#   drelk_apt_deb_entries
#       one line per enabled binary entry: "URI SUITE KEYRING" (KEYRING "-" when none),
#       from the deb822 files (sources.list.d/*.sources) and the one-line files
#       (sources.list, sources.list.d/*.list)
#   drelk_apt_entries_like TYPE SUITE_REGEX [SUITE]
#       deb822 entries of TYPE (deb, deb-src) at the URIs and with the keyrings of the
#       binary entries whose suite matches SUITE_REGEX; with SUITE, that suite instead
#       of theirs. Fails when no entry matches.

drelk_apt_deb_entries() {
  local etc=/etc/apt
  local files=()
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  ((${#files[@]})) || return 0
  awk '
    function flush(  nu, ns, u, s, i, j) {
      if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
        nu = split(uris, u, " "); ns = split(suites, s, " ")
        for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print u[i], s[j], signed
      }
      types = uris = suites = enabled = ""; signed = "-"
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { flush(); next }
    # An inline key block (continuation lines) is not carried over.
    deb822 && /^[ \t]/ { next }
    deb822 {
      key = tolower($0); sub(/:.*/, "", key)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
      if (key == "types") types = value
      else if (key == "uris") uris = value
      else if (key == "suites") suites = value
      else if (key == "enabled") enabled = value
      else if (key == "signed-by" && value != "") signed = value
      next
    }
    $1 == "deb" {
      sub(/#.*/, ""); rest = $0; sub(/^[ \t]*deb[ \t]+/, "", rest); signed = "-"
      if (rest ~ /^\[/) {
        options = rest; sub(/\].*/, "", options); sub(/^\[/, "", options)
        sub(/^\[[^]]*\][ \t]*/, "", rest)
        n = split(options, opt, /[ \t]+/)
        for (i = 1; i <= n; i++) if (tolower(opt[i]) ~ /^signed-by=/) { signed = opt[i]; sub(/^[^=]*=/, "", signed) }
      }
      split(rest, field, /[ \t]+/)
      if (field[1] != "" && field[2] != "") print field[1], field[2], signed
    }
    END { flush() }
  ' "${files[@]}"
}

drelk_apt_entries_like() {
  local type="$1" match="$2" suite="${3:-}"
  local entries
  entries="$(drelk_apt_deb_entries | awk -v m="$match" '$2 ~ m')"
  if [ -z "$entries" ]; then
    echo "apt: no entry of the machine's apt sources serves a suite matching $match" >&2
    return 1
  fi
  # One entry per URI and keyring, its suites in their first order.
  awk -v type="$type" -v suite="$suite" '
    {
      key = $1 " " $3
      if (!(key in suites)) { order[++n] = key; uri[key] = $1; keyring[key] = $3 }
      s = suite != "" ? suite : $2
      if (!index(" " suites[key] " ", " " s " ")) suites[key] = suites[key] (suites[key] == "" ? "" : " ") s
    }
    END {
      for (i = 1; i <= n; i++) {
        k = order[i]
        if (i > 1) print ""
        print "Types: " type; print "URIs: " uri[k]; print "Suites: " suites[k]; print "Components: main"
        if (keyring[k] != "-") print "Signed-By: " keyring[k]
      }
    }
  ' <<<"$entries"
}
