#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into corpus/<target>/. Safe to run again: it
# rewrites the same files. Inputs the fuzzers find worth keeping may be added beside them.
set -euo pipefail
cd "$(dirname "$0")/corpus"
mkdir -p document_fuzzer decoder_fuzzer profile_fuzzer

seed() { printf "$2" >"$1"; }

# Texts: every kind of break, NUL, DOS art, an empty file.
seed document_fuzzer/breaks 'A\r\nB\nC\rD\n\rE\r\r\nF'
seed document_fuzzer/nul 'A\r\n\000B\r\nC'
seed document_fuzzer/art '\311\315\315\273\r\n\272\001\t\272\r\n\310\315\315\274\r\n'
seed document_fuzzer/trailing-breaks '\n\n\r\n\r'
: >document_fuzzer/empty

# Lines: the first byte picks the charset (0 = OEM, 1 = ANSI, 2 = Shift JIS, ... 16 = a code
# no entry has).
seed decoder_fuzzer/dos-box '\000\311\315\273\001\177\tX'
seed decoder_fuzzer/ansi '\001caf\351 \200\201\237'
seed decoder_fuzzer/shift-jis '\002\202\240A\202 \261\202'
seed decoder_fuzzer/hangeul '\003\260\241\260'
seed decoder_fuzzer/gbk '\004\304\343\201\060'
seed decoder_fuzzer/big5 '\005\244\244\244'
seed decoder_fuzzer/vietnamese '\012a\354\322'
seed decoder_fuzzer/thai '\013\241\351\t\351'
seed decoder_fuzzer/thai-marks '\013\241\324\324\324\324\324\324\324\324\324\324\324\351B'
seed decoder_fuzzer/shift-jis-tabs '\002\t\202\240\t\201\177\374\377\200\t'
seed decoder_fuzzer/unknown-code '\020\001\177\311'

# Settings files: the viewer's own, with comments and CR LF, odd lines, hexadecimal values.
seed profile_fuzzer/viewer '[Position]\nTop=10\nLeft=20\n[Size]\nHeight=410\nWidth=570\n[Charset]\nIndex=255\n[Font]\nSize=8\nColor=16776960\n[Background]\nColor=8388608\n'
seed profile_fuzzer/crlf-comments '; kept\r\n[charset]\r\n  index = 0x000000CC \r\n\r\n[Other]\r\nKey="quoted"\r\n'
seed profile_fuzzer/no-final-break '[Font]\nColor=$FF'
seed profile_fuzzer/odd-lines '\357\273\277=x\n[Size\nWidth\n[]\n=1\n[Charset]\nIndex=-0x80000000\nIndex=5'
# A lone CR belongs to its line; the last byte (a blank) picks "Charset"/"Index" for the write.
seed profile_fuzzer/lone-cr-in-value '[Charset]\nIndex=1\r2\r\n[Size]\nWidth=3\n '
: >profile_fuzzer/empty
