#!/usr/bin/env bash
# Clicks, with and without Ctrl and Shift, select in the object list and in the feature tree what a
# plain list of the toolkit selects for the same sequence, and the same is true of a click held
# while the list is listed again. A selection belongs to the query that it was made at.
source "$(dirname "$0")/driver.sh"

# Twelve papers, each with an author of its own: R00 is the first row of the list and the second
# of the tree under "author", and so on.
for n in $(seq -w 0 11); do echo "@misc{r$n, author = {R$n}}"; done >rows.bib
start
import_file "$work/rows.bib"
expect_count 12

author() { echo "author contains {\"R$(printf %02d "$1")\"}"; }
join_or() {
  local text=$1
  shift
  for next in "$@"; do text+=" or $next"; done
  echo "$text"
}

# steps VIEW STEP...: a number clicks that row, with C before it Ctrl-clicks and with S
# Shift-clicks it. A step that ends in "!" follows the one before at once, as in a double click.
# "Down" is Shift+Down and "Refresh" is Ctrl+R.
steps() {
  local view=$1 step row held commands=()
  shift
  for step in "$@"; do
    if [[ $step != *! ]]; then
      ((${#commands[@]} == 0)) || xdotool "${commands[@]}"
      commands=()
    fi
    step=${step%!}
    case $step in
      Down) commands+=(key shift+Down) ;;
      Refresh) commands+=(key ctrl+r) ;;
      *)
        held=${step%%[0-9]*} row=${step#"$held"}
        [[ $view == object ]] || row=$((10#$row + 1))
        commands+=(mousemove --window "$window" $("${view}_row" "$row"))
        case $held in
          C) commands+=(keydown ctrl click 1 keyup ctrl) ;;
          S) commands+=(keydown shift click 1 keyup shift) ;;
          *) commands+=(click 1) ;;
        esac
        ;;
    esac
  done
  ((${#commands[@]} == 0)) || xdotool "${commands[@]}"
}

# expect_taken COUNT [AUTHOR...]: the objects that the object commands take, which are the selected
# ones, or all of the query's when none is selected. They are tagged by Copy and Paste, and the tag
# is asked for what it holds.
tags=0
expect_taken() {
  local tag=Taken$((++tags)) count=$1 authors=()
  shift
  menu Updating Copy objects
  type_query "$tag"
  settled key ctrl+p
  expect_count "$count"
  (($# == 0)) && return
  for n in "$@"; do authors+=("$(author "$n")"); done
  type_query "$tag and ($(join_or "${authors[@]}"))"
  expect_count "$count"
}

# expect_selected [AUTHOR...]: just these are selected. With none, the commands take all twelve.
expect_selected() {
  if (($# == 0)); then expect_taken 12; else expect_taken $# "$@"; fi
}

# The features selected in the tree, read back as the query that they make alone.
expect_features() {
  local features=()
  for n in "$@"; do features+=("$(author "$n")"); done
  menu Browsing only
  expect_query "$(join_or "${features[@]}")"
}

# Each sequence, and what a list of the toolkit's own selects after it. The tree is given these:
both=(
  "1 S4 S2 S5            | 1 2 3 4 5"
  "1 C3 C5 C3 S6         | 3 4 5 6"
  "1 C3 C5 C3 Down       | 3 4"
  "1 S3 2                | 2"
  "1 S3 C2 S5            | 2 3 4 5"
)
# and the list these too, since the tree is listed anew by Refresh, and opens a row at a double click.
list_only=(
  "3 C3!                 | "
  "1 C3 C5 C5!           | 1 3"
  "1 S3 Refresh S5       | 1 2 3 4 5"
  "1 S3 Refresh Down     | 1 2 3 4"
)

# run VIEW SEQUENCE: leaves in `selected` the authors of the rows that should then be selected.
run() {
  echo "$1: $2" >&2
  type_query all
  read -ra clicks <<<"${2%|*}"
  read -ra selected <<<"${2#*|}"
  steps "$1" "${clicks[@]}"
}

# The tree first, while its rows are still those of the authors.
click $(expander 0)
for sequence in "${both[@]}"; do
  run feature "$sequence"
  expect_features "${selected[@]}"
done

for sequence in "${both[@]}" "${list_only[@]}"; do
  run object "$sequence"
  expect_selected "${selected[@]}"
done

# Another query, or a step back, starts with nothing selected; Refresh keeps the selection.
type_query all
steps object 1
type_query "not $(author 11)"
expect_taken 11
type_query all
type_query "not $(author 11)"
steps object 1
key ctrl+b
expect_taken 12
type_query all
steps object 1 S2
key ctrl+r
expect_taken 2 1 2

# A press on a selected row, held while an import lists the papers again: the click is made on the
# same paper, in its new place. The count that the import changes is the primary selection until
# then. press_across_import ROW COUNT: COUNT is the number of papers before the import.
count_changed() { ! text=$(selection) || [[ $text != "$1" ]]; }
press_across_import() {
  touch -d "+$((++imports)) minutes" rows.bib
  expect_count "$2"
  point $(object_row "$1")
  xdotool mousedown 1
  key ctrl+u
  eventually count_changed "$2"
  xdotool mouseup 1
}
imports=0

# The import takes away the paper above the pressed one.
type_query all
steps object 0 S2
grep -v r00 rows.bib >rows.new
mv rows.new rows.bib
press_across_import 1 12
expect_taken 1 1

# It brings that paper back, under the identifier that it freed, so above the pressed one, which
# is inside the selection.
type_query all
steps object 1 S3
echo '@misc{r00, author = {R00}}' >>rows.bib
press_across_import 2 11
expect_taken 1 3
type_query all
steps object 0
expect_taken 1 0
quit
