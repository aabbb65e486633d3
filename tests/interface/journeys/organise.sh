#!/usr/bin/env bash
# Tagging by drag and drop and by a rule, exporting a well, saving, and finding it all again.
source "$(dirname "$0")/driver.sh"

cp -r "$library" library
start VORIDEVOZUZ="$work/data"
import_file "$work/library"
expect_count 20

# The first of the papers of the 1990s becomes a favourite by copy and paste, the second by dragging.
type_query 'year = 199*'
expect_count 6
click $(object_row 0)
menu Updating Copy objects
type_query Favourite
settled key ctrl+p
expect_count 1

key ctrl+b
click "${feature_header[@]}" # capitals sort first
settled drag $(object_row 1) $(feature_row 0)
type_query Favourite
expect_count 2

# Three of the four papers on logic are not favourites yet.
type_query 'keywords contains {"logic"}'
menu Updating Copy query
type_query Favourite
settled key ctrl+p
expect_count 5

menu File Export file
choose "Export file" "$work/favourites.bib"
eventually grep -qF "$work/favourites.bib" launched
has_entries() { [[ $(grep -c '^@' favourites.bib) == "$1" ]]; }
has_entries 5 || fail "the well does not hold the favourites"

# Dragging one tag onto another makes it imply that one. The rows are Favourite, Holidays, Research.
type_query all
expect_count 20
drag $(feature_row 1) $(feature_row 2)
type_query Research
expect_count 3

key ctrl+s
choose "Save a NEB context" mine.neb
enter "Velkaro - mine.neb"
quit

echo '@misc{new, keywords = {logic}}' >>library/papers/reading.bib
start VORIDEVOZUZ="$work/data"
menu File Open
choose "Open a NEB context" "$work/data/mine.neb"
expect_count 20
settled key ctrl+u
type_query Favourite
expect_count 6
eventually has_entries 6

# Once the rule is deleted, a new paper stays out.
menu Logic "List rules"
enter "List rules"
key space Tab Tab Return Escape
leave
echo '@misc{newer, keywords = {logic}}' >>library/papers/reading.bib
settled key ctrl+u
type_query 'keywords contains {"logic"} except Favourite'
expect_count 1

# Several selected rows are dragged together.
type_query Shelved
settled key ctrl+o
type_query 'Shelved or year = 199*'
click "${feature_header[@]}"
click $(object_row 0)
key shift+Down shift+Down
settled drag $(object_row 1) $(feature_row 1)
type_query Shelved
expect_count 4
quit
