#!/usr/bin/env bash
# Dragging rows with Ctrl or Shift still held from selecting them: the drag carries every selected
# row, while a click without a drag still toggles or extends the selection.
source "$(dirname "$0")/driver.sh"

cp -r "$library" library
# Through the dynamic loader, as a tool may start a program.
start "$(loader)"
import_file "$work/library"
expect_count 20

# Two tags to drop onto, each given the first paper of the 1990s. The tree sorts capitals first.
type_query 'year = 199*'
expect_count 6
click $(object_row 0)
menu Updating Copy objects
for tag in Ctrl Shift; do
  type_query $tag
  settled key ctrl+p
done
type_query 'year = 199*'
click "${feature_header[@]}"

# Three papers are picked with Ctrl, which stays down for the drag of the middle one. What the
# driver needs of the program comes first, since a view without the keyboard ignores Ctrl.
forget_pending
own_clipboard
click $(object_row 1)
click_holding ctrl $(object_row 2)
click_holding ctrl $(object_row 3)
drag_holding ctrl $(object_row 2) $(feature_row 0)
await_pending
type_query Ctrl
expect_count 4

# Four are picked with Shift, which stays down for the drag of the second one.
type_query 'year = 199*'
forget_pending
own_clipboard
click $(object_row 1)
click_holding shift $(object_row 4)
drag_holding shift $(object_row 2) $(feature_row 1)
await_pending
type_query Shift
expect_count 5

# Without a drag, Ctrl unselects a selected row, and Shift selects the range up to it.
type_query 'year = 199*'
click $(object_row 1)
click_holding ctrl $(object_row 2)
click_holding ctrl $(object_row 3)
click_holding ctrl $(object_row 2)
menu Updating Copy objects
type_query Toggled
settled key ctrl+p
expect_count 2

type_query 'year = 199*'
click $(object_row 1)
click_holding shift $(object_row 4)
click_holding shift $(object_row 2)
menu Updating Copy objects
type_query Widened
settled key ctrl+p
expect_count 2

# The same holds in the tree, whose rows are now Ctrl, Holidays, Research, Shift, Toggled, Widened.
type_query all
expect_count 20
own_clipboard
click $(feature_row 2)
click_holding ctrl $(feature_row 3)
drag_holding ctrl $(feature_row 2) $(feature_row 5) # not the row just clicked: that is a double click
type_query Widened
expect_count 7
quit
