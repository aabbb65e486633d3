#!/usr/bin/env bash
# Usage: window.sh PROGRAM BIBLIOGRAPHY ENTRIES REPORT
# Times the real window, from an input to the moment it answers again with the result on show, and
# writes the milliseconds for the import and for expanding "title" to REPORT.
source "$(dirname "$0")/../tests/interface/journeys/driver.sh"
patience=600

now() { date +%s%3N; }

start
menu File Import file
enter "Import file"
key ctrl+l
paste_text "$2"
began=$(now)
key Return
leave
expect_count "$3"
import_ms=$(($(now) - began))

type_query 'year = 199*'
expect_query 'year = 199*'
began=$(now)
click $(expander 6) # after author, file, journal, keywords, pages and ref
expect_query 'year = 199*'
expand_ms=$(($(now) - began))

click $(feature_row 7)
menu Browsing only
shows_a_title_word() { ! field_holds "${query_field[@]}" "" && [[ $text == 'title contains'* ]]; }
eventually shows_a_title_word

quit
echo "$import_ms $expand_ms" >"$4"
