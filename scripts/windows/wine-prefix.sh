# Sourced by the Windows scripts. make_wine_prefix PREFIX: makes a wine
# prefix once, with no window and no question (the caller's
# WINEDLLOVERRIDES leaves out Mono and Gecko), reporting Windows 10, the
# oldest Windows Qt 6 is made for. Its first start takes a while; later
# ones find it made.
make_wine_prefix() {
  local prefix=$1
  if [ -f "$prefix/system.reg" ] && [ -f "$prefix/.s13pk-ready" ]; then
    echo "wine prefix ready: $prefix"
    return
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  WINEPREFIX=$prefix DISPLAY= wineboot -i >/dev/null 2>&1
  WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
  WINEPREFIX=$prefix wineserver -w
  touch "$prefix/.s13pk-ready"
  echo "wine prefix made: $prefix"
}

# windows_path UNIX_PATH: the same file as a wine program names it.
windows_path() {
  printf 'Z:%s' "$(realpath -m "$1")" | tr / '\\'
}
