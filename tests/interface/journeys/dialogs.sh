#!/usr/bin/env bash
# Every dialog opens and closes, a damaged context or one that would never end is refused, and a
# large import can be quit.
source "$(dirname "$0")/driver.sh"

# glance TITLE STEP...: the step opens a dialog, which is then cancelled.
glance() {
  "${@:2}"
  enter "$1"
  key Escape
  leave
}

start
expect_own_process
import_file "$library"
expect_count 20

glance "Create a NEB context" menu File New
glance "Save a NEB context" menu File "Save as"
glance "Options for context import/export" menu File Import context
glance "Options for context import/export" menu File Export context
glance "Source list" menu File Import list
glance "List wells" menu File Export list
glance "List rules" menu Logic "List rules"
glance "Inserting a feature" key ctrl+a
click $(feature_row 1)
glance "Inserting a join feature" menu Logic "Join as"
glance "Expanding a view with options" menu Browsing Expand

echo "not a context" >data/damaged.neb
ln -s /dev/zero data/endless.neb
mkfifo data/waiting.ctx
for name in damaged.neb endless.neb waiting.ctx; do
  menu File Open
  choose "Open a NEB context" "$work/data/$name"
  dismiss_error
  enter Velkaro
  expect_count 20
done

seq 30000 | sed 's/.*/@misc{key&, title = {Title number&}}/' >large.bib
import_file "$work/large.bib"
quit
