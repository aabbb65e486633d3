#!/usr/bin/env bash
# Importing a directory, refining, going back and forward, mistyping, and opening an object.
source "$(dirname "$0")/driver.sh"

# Under a limit on its address space, as a session or a sandbox may set one. A sanitizer's shadow
# memory takes terabytes of it. The user's own settings of the allocator go on to the programs that
# Velkaro starts as they were given.
tunables=glibc.malloc.check=0:glibc.malloc.hugetlb=1
if [[ -z ${VELKARO_SANITIZE-} ]]; then
  start GLIBC_TUNABLES=$tunables prlimit --as=$((400 << 20)) --
else
  start GLIBC_TUNABLES=$tunables
fi
import_file "$library"
expect_count 20
expect_query all

moreau='author contains {"Moreau, H."}'
click $(expander 2)
double_click $(feature_row 4)
expect_query "$moreau"
expect_count 4

# The authors are still open: Moreau, Okafor, Silva.
click $(feature_row 2)
menu Browsing except
expect_query "$moreau except author contains {\"Okafor, N.\"}"
expect_count 3

key ctrl+b ctrl+b
expect_count 20
key ctrl+f
expect_query "$moreau"

type_query 'year = 199* and'
dismiss_error
expect_count 4

click $(object_row 0) 3
key Down Return
eventually grep -qF '(search-forward "{okafor03,")' launched
! grep -vxF -- "$tunables" tunables || fail "an outside program was given other GLIBC_TUNABLES"

type_query 'file contains ".jpg"'
expect_count 2

# A name that is not UTF-8 works from its row, and again from the entry that shows it replaced.
printf '@misc{doe, author = {Do\xe9, R.}}\n' >latin1.bib
type_query Latin
import_file "$work/latin1.bib"
expect_count 1
double_click $(feature_row 2)
expect_query 'Latin and author is "Do�, R."'
key Return
expect_count 1

# An import that memory cannot hold is told, and the window goes on as it was.
if [[ -z ${VELKARO_SANITIZE-} ]]; then
  seq 300000 | sed 's/.*/@misc{key&, title = {Alpha& Beta& Gamma&}, author = {Writer&}}/' >huge.bib
  import_file "$work/huge.bib"
  dismiss_error
  type_query Latin
  expect_count 1
fi
quit
