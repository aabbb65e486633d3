# shellcheck shell=bash
# Drives the real program on a display of its own, with the mouse and the keyboard alone.
# A journey sources this file, and is given the program as its argument.
#
# Nothing here waits for a fixed time. The program handles input in order, so a step only has to
# wait when it needs a new window, or the result of background work.
set -euo pipefail

program=$(realpath "$1")
journeys=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
library=$(realpath "$journeys/../../../examples/library")
# The journey's own files are kept apart from the program's home, which starts as a new user's: empty.
work=$(realpath "$(mktemp -d)")
home=$work/home
log=$work/stderr
patience=60
server='' app='' main='' window='' watchdog=''

fail() {
  echo "FAILED at line ${BASH_LINENO[-2]}: $*" >&2
  post_mortem
  exit 1
}

# What the toolkit and the libraries under it complain of, such as: (velkaro:81): Gtk-WARNING **: ...
complaints() { grep -E -e '-(WARNING|CRITICAL|ERROR) \*\*' -e '^Fontconfig (warning|error)' "$log"; }
expect_no_complaint() {
  local lines
  if lines=$(complaints); then fail "the toolkit complained:"$'\n'"$lines"; fi
}

# What each thread of the program was doing, if it still runs.
post_mortem() {
  [[ -n $app ]] && ! has_exited "$app" && command -v gdb >/dev/null || return 0
  echo "The program's threads:" >&2
  timeout 60 gdb -batch -p "$app" -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
}

# The processes below the first, leaving out the second's.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    [[ $child == "$2" ]] && continue
    echo "$child"
    descendants "$child" "$2"
  done
}

# A step that never ends would otherwise be killed without a word. This says which one it was and
# what the program was doing, then ends it, so that the journey fails with the program's output.
watch_over() {
  local journey=$1 me=$BASHPID sleeper stuck
  trap - EXIT
  trap 'kill $sleeper; exit 0' TERM
  sleep "$2" &>/dev/null &
  sleeper=$!
  wait "$sleeper" || return 0
  trap - TERM
  mapfile -t stuck < <(descendants "$journey" "$me")
  echo "FAILED: the journey hung in:" >&2
  ps -o pid=,etime=,args= -p "$(IFS=,; echo "$journey,${stuck[*]}")" >&2 || true
  app=$(<"$work/app") post_mortem
  kill -TERM "$journey" "${stuck[@]}" 2>/dev/null || true
}

clean_up() {
  local status=$?
  ((status == 0)) || cat "$log" >&2
  for process in $watchdog $app $server; do kill "$process" 2>/dev/null || true; done
  wait
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

# eventually COMMAND...: repeats a command until it succeeds.
eventually() {
  local deadline=$((SECONDS + patience))
  until "$@"; do
    if [[ -n $app ]] && ! kill -0 "$app" 2>/dev/null; then
      expect_no_complaint
      fail "the program died before: $*"
    fi
    ((SECONDS < deadline)) || fail "gave up on: $* (last read: ${text-})"
    sleep 0.05
  done
}

set_up() {
  mkdir -p "$home" "$work"/{bin,data}
  touch "$log" "$work/app"
  cd "$work"
  watch_over $$ 400 &
  watchdog=$!

  # The outside programs only note how they were called, and the allocator's settings that they
  # were given.
  for name in xemacs mozilla gqview xmms; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/launched"\necho "$GLIBC_TUNABLES" >>"%s/tunables"\n' \
      "$name" "$work" "$work" >"bin/$name"
    chmod +x "bin/$name"
  done
  # The places below depend on the font.
  echo 'gtk-font-name = "DejaVu Sans 10"' >gtkrc

  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>display 2>/dev/null &
  server=$!
  eventually test -s display
  export DISPLAY=":$(<display)" LC_ALL=C.UTF-8
}

# ---- The program

# start [VARIABLE=VALUE...] [COMMAND...]: the program may be started through a command, such as
# prlimit. No XDG variable is passed on, so the program's places are all in its home.
start() {
  env -i DISPLAY="$DISPLAY" LC_ALL="$LC_ALL" HOME="$home" PATH="$work/bin:$PATH" \
    GTK2_RC_FILES="$work/gtkrc" GIO_USE_VFS=local \
    GIO_USE_VOLUME_MONITOR=unix G_DEBUG=fatal-warnings G_SLICE=always-malloc \
    LSAN_OPTIONS="suppressions=$journeys/toolkit_leaks.txt:print_suppressions=0" \
    "$@" "$program" 2>>"$log" &
  app=$!
  echo "$app" >"$work/app"
  enter Velkaro
  main=$window
}

has_exited() { ! kill -0 "$1" 2>/dev/null; }

# The dynamic loader that the program names, which can also start it.
loader() { readelf -l "$program" | sed -n 's/.*interpreter: \(.*\)]$/\1/p'; }

# The program runs as the process that was started, under its own name.
expect_own_process() {
  local name
  name=$(<"/proc/$app/comm")
  [[ $name == velkaro ]] || fail "the program runs as $name"
  pgrep -x velkaro | grep -qx "$app" || fail "pgrep does not find the program"
}

# The program must end well, having had nothing to complain of.
quit() {
  menu File Quit
  local process=$app
  app=''
  (eventually has_exited "$process") || { app=$process && exit 1; }
  local status=0
  wait "$process" || status=$?
  expect_no_complaint
  ((status == 0)) || fail "exit status $status"
  [[ ! -s $log ]] || fail "the program wrote to standard error"
}

# ---- Windows

find_window() { window=$(xdotool search --onlyvisible --limit 1 --name "^$1\$"); }
is_closed() { ! xdotool getwindowname "$1" &>/dev/null; }

# enter TITLE: waits for a window, and gives it the keyboard.
enter() {
  eventually find_window "$1"
  xdotool windowraise "$window" windowfocus "$window"
}

# Waits for the dialog that was entered last to close, and goes back to the main window.
leave() {
  eventually is_closed "$window"
  window=$main
  xdotool windowfocus "$main"
}

key() { xdotool key "$@"; }
point() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { point "$1" "$2" && xdotool click "${3:-1}"; }
# A click with a key held, such as ctrl or shift.
click_holding() { point "$2" "$3" && xdotool keydown "$1" click 1 keyup "$1"; }
double_click() { point "$1" "$2" && xdotool click --repeat 2 --delay 1 1; }

# What a selection holds. An owner that never answers would keep xclip waiting for good.
selection() { timeout 5 xclip -out "$@" 2>/dev/null; }

# Unlike typing, this does not race with a file dialog's completion.
clipboard_holds() { [[ $(selection -selection clipboard) == "$1" ]]; }
paste_text() {
  printf %s "$1" | xclip -selection clipboard &>/dev/null
  eventually clipboard_holds "$1"
  key ctrl+slash ctrl+v
  eventually selection_is "$1"
}

# Whether the entry with the keyboard holds this text. A file dialog adds a slash to a directory.
selection_is() {
  key ctrl+slash
  text=$(selection) && [[ ${text%/} == "$1" ]]
}

# choose TITLE PATH: answers a file dialog.
choose() {
  enter "$1"
  key ctrl+l
  paste_text "$2"
  key Return
  leave
}

dismiss_error() {
  enter Error
  key Return
  leave
}

# ---- The main window

# How far down its menu each item is, not counting separators.
declare -A place=(
  [File]=0 [Logic]=1 [Browsing]=2 [Updating]=3
  [New]=0 [Open]=1 [Save as]=3 [Close]=4 [Import]=5 [Export]=6 [Quit]=7
  [context]=0 [file]=1 [list]=2
  [Join as]=1 [List rules]=5 [except]=4 [only]=6 [Expand]=9 [Copy]=1 [Delete]=3 [objects]=0 [query]=3
)

# menu MENU ITEM [SUBITEM]
menu() {
  local keys=(F10 Down) i
  for ((i = 0; i < place[$1]; i++)); do keys+=(Right); done
  for ((i = 0; i < place[$2]; i++)); do keys+=(Down); done
  if (($# > 2)); then
    keys+=(Right)
    for ((i = 0; i < place[$3]; i++)); do keys+=(Down); done
  fi
  point 790 595 # away from the menus, which follow the pointer
  key "${keys[@]}" Return
}

query_field=(300 92) pending_field=(560 57) count_field=(620 92) feature_header=(200 125)

# The middle of the n-th row, counting from 0, of the feature tree and of the object list.
feature_row() { echo 200 $((151 + 25 * $1)); }
object_row() { echo 650 $((149 + 20 * $1)); }
expander() { echo 84 $((151 + 25 * $1)); }

field_holds() { click "$1" "$2" && selection_is "$3"; }
expect_query() { eventually field_holds "${query_field[@]}" "$1"; }
expect_count() { eventually field_holds "${count_field[@]}" "$1"; }

type_query() {
  click "${query_field[@]}"
  paste_text "$1"
  key Return
}

# settled COMMAND...: runs a step that queues updates, and waits for the refresh that follows them.
settled() {
  forget_pending
  "$@"
  await_pending
}
# The halves of settled, for steps in between that must leave the keyboard where they put it.
forget_pending() {
  click "${pending_field[@]}"
  paste_text unknown
}
await_pending() { eventually field_holds "${pending_field[@]}" 0; }

import_file() {
  menu File Import file
  choose "Import file" "$1"
}

# The program is made to own the clipboard, so that asking for that waits until it has caught up.
own_clipboard() {
  click "${query_field[@]}"
  key ctrl+slash ctrl+c
}

# drag X Y TO_X TO_Y
drag() {
  own_clipboard
  drag_holding '' "$@"
}

# drag_holding KEY X Y TO_X TO_Y: with the key held from the press to the drop. The view that is
# pressed must still have the keyboard, as it has for a user who selected with that key, so the
# caller makes the program own the clipboard before selecting, and does not use settled. A drop
# counts only once the program has seen the pointer arrive.
drag_holding() {
  local held=$1 spot turn
  shift
  point "$1" "$2"
  [[ -z $held ]] || xdotool keydown "$held"
  xdotool mousedown 1
  for spot in "$(($1 - 20)) $2" "$(($3 + 3)) $4" "$(($3 + 2)) $4" "$(($3 + 1)) $4" "$3 $4"; do
    point "${spot% *}" "${spot#* }"
    caught_up
  done
  xdotool mouseup 1
  [[ -z $held ]] || xdotool keyup "$held"
  # The drop takes the program a few more turns, each through the display, and until it is over the
  # drag keeps the keyboard, which would lose what is typed next.
  for turn in 1 2 3 4 5 6; do caught_up; done
}
caught_up() { selection -selection clipboard >/dev/null || true; }

set_up
