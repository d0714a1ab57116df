# shellcheck shell=bash
# Sourced by the CI steps: installs the Debian packages a step needs and the
# machine lacks.
#
#   need_packages PACKAGE[:COMMAND]...
#
# With a command, the package counts as present when the command is on the
# PATH (a tool installed some other way does as well); without one, when
# dpkg knows the package.
need_packages() {
  local entry package lacking=()
  for entry in "$@"; do
    package=${entry%%:*}
    if [[ $entry == *:* ]]; then
      command -v "${entry#*:}" >/dev/null && continue
    else
      dpkg -s "$package" >/dev/null 2>&1 && continue
    fi
    lacking+=("$package")
  done
  [ ${#lacking[@]} -eq 0 ] && return 0
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${lacking[@]}" >/dev/null
}
