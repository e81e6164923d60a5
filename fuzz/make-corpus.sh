#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into corpus/<target>/. Safe to run again: it
# rewrites the same files. Inputs the fuzzers find worth keeping may be added beside them.
set -euo pipefail
cd "$(dirname "$0")/corpus"
mkdir -p document_fuzzer decoder_fuzzer profile_fuzzer text_encoding_fuzzer sauce_fuzzer ansi_fuzzer \
    bin_fuzzer adf_fuzzer idf_fuzzer tundra_fuzzer pcboard_fuzzer avatar_fuzzer xbin_fuzzer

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

# Lines of Unicode: 17 = UTF-8, 18 = UTF-16LE, 19 = UTF-16BE.
seed decoder_fuzzer/utf8 '\021\342\225\224\315\201\344\270\255\t\300\257\355\240\200\360\237\230'
seed decoder_fuzzer/utf16le '\022A\000\000%%\075\330\000\336\000\334\t\000x'
seed decoder_fuzzer/utf16be '\023\000A%%\000\330\075\336\000\334\000\000\t\330'

# Files for detection and splitting: each Unicode form with and without its mark, DOS art,
# UTF-16 with breaks, a zero unit and an odd last byte.
seed text_encoding_fuzzer/utf8 '\342\225\224\342\225\220\r\n\342\225\232\n'
seed text_encoding_fuzzer/utf8-mark '\357\273\277A\r\nB'
seed text_encoding_fuzzer/utf8-cut '\303\251\342\225'
seed text_encoding_fuzzer/dos-art '\311\315\273\r\n\310\315\274'
seed text_encoding_fuzzer/utf16le '\377\376A\000\r\000\n\000B\000\n\000\r\000\000\000C\000x'
seed text_encoding_fuzzer/utf16be '\376\377\000A\000\r\330\075\336\000\000\n\000'
seed text_encoding_fuzzer/nul 'caf\303\251\000\377'
# DOS art that is well-formed UTF-8 by chance, art after a UTF-16 mark, UTF-16 without ASCII.
seed text_encoding_fuzzer/dos-pairs '\311\260\311\260\r\n \304\260 \320\260\320\261'
seed text_encoding_fuzzer/utf16-mark-art '\377\376\333\262\261\260\r\n\311\315\273'
seed text_encoding_fuzzer/utf16be-kana '\376\377\060\102\060\212\060\114\060\150\060\106'
seed text_encoding_fuzzer/utf8-letters 'Gr\303\274\303\237e \320\277\321\200\320\270'

# File ends: a record alone, after 0x1A, with a comment block, with a count that lies.
record() { # title comment-count
    printf 'SAUCE00%-35s%-20s%-20s%-8s\000\000\000\000\001\001P\000\031\000\000\000\000\000'"$2"'\000IBM VGA\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' "$1" Author Group 20240131
}
{ printf 'art\r\n'; record Title '\000'; } >sauce_fuzzer/record
{ printf 'art\032'; record Title '\000'; } >sauce_fuzzer/end-of-file-byte
{ printf 'art\032COMNT%-64s' 'Any comments go here.'; record Title '\001'; } >sauce_fuzzer/comments
{ printf 'art'; record Title '\377'; } >sauce_fuzzer/count-past-the-start
record '' '\002' >sauce_fuzzer/record-only
# A tail that only starts like a record: words where the numbers should be.
printf 'art\r\nSAUCE00%-121s' 'is the word, then text where the date and types would be' >sauce_fuzzer/text-tail

# Settings files: the viewer's own, with comments and CR LF, odd lines, hexadecimal values.
seed profile_fuzzer/viewer '[Position]\nTop=10\nLeft=20\n[Size]\nHeight=410\nWidth=570\n[Charset]\nIndex=255\n[Font]\nSize=8\nColor=16776960\n[Background]\nColor=8388608\n'
seed profile_fuzzer/crlf-comments '; kept\r\n[charset]\r\n  index = 0x000000CC \r\n\r\n[Other]\r\nKey="quoted"\r\n'
seed profile_fuzzer/no-final-break '[Font]\nColor=$FF'
seed profile_fuzzer/odd-lines '\357\273\277=x\n[Size\nWidth\n[]\n=1\n[Charset]\nIndex=-0x80000000\nIndex=5'
# The same in UTF-16, each byte order with its mark, and with a lone surrogate and an odd end.
le() { local i; for ((i = 0; i < ${#1}; i++)); do printf '%s\000' "${1:i:1}"; done; } # ASCII
be() { local i; for ((i = 0; i < ${#1}; i++)); do printf '\000%s' "${1:i:1}"; done; }
{ printf '\377\376'; le '; caf'; printf '\351\000'; le $'\r\n[Font]\r\nSize=8\r\n[Charset]\r\nIndex=0xCC\r\n'; } >profile_fuzzer/utf16le
{ printf '\376\377'; be $'[Size]\nWidth=570\n['; printf '\045\124'; be $']\nx='; printf '\330\075\336\000'; be $'\n'; } >profile_fuzzer/utf16be
{ printf '\377\376'; le $'[Font]\nSize=8\n;'; printf '\075\330'; le $'\nx'; printf 'y'; } >profile_fuzzer/utf16le-ill-formed
# A lone CR belongs to its line; the last byte (a blank) picks "Charset"/"Index" for the write.
seed profile_fuzzer/lone-cr-in-value '[Charset]\nIndex=1\r2\r\n[Size]\nWidth=3\n '
: >profile_fuzzer/empty

# ANSI art: the first byte picks the width (0 = 1 column, 6 = 80, 8 = 1000, 9 = none, so 80) and
# with its top bit iCE colors.
seed ansi_fuzzer/colors '\006\033[0;1;33;44m\333\333\033[5;7m\334\033[22;25;27;39;49m\337\033[90;107mX\033[8mY\033[28m\r\n'
seed ansi_fuzzer/extended-colors '\006\033[38;5;196;48;5;21mA\033[38;2;1;2;3;48;2;250;251;252mB\033[1;10;20;30t\033[0;0;0;170tC\033[38;7mD'
seed ansi_fuzzer/cursor '\006AB\033[5AC\033[3BD\033[99CE\033[9DF\033[4GG\033[2dH\033[2;3HI\033[;5fJ\033[sK\033[10;1H\033[uL'
seed ansi_fuzzer/erase '\006ABCD\r\nEFGH\r\nIJ\033[2;2H\033[1J\033[K\033[1K\033[2K\033[0J\033[44m\033[2JM'
seed ansi_fuzzer/ice '\206\033[5;44mA\033[?33lB\033[?33hC\033[?25l\033[25mD'
seed ansi_fuzzer/wrap-and-tabs '\000AB\tC\r\nD\001\000\003\177'
seed ansi_fuzzer/wide '\010\t\t\t\033[999C\033[31mX\033[1000GY'
seed ansi_fuzzer/malformed '\211\033[31\333\033[38:5:1m\033[?31m\033[1 q\033[ 2C\033[99999999999999999999;4294967297H\033c\033\033[mA\033[31;4'
seed ansi_fuzzer/end-of-file '\006art\033[31\032\033[2Jafter'
seed ansi_fuzzer/many-rows '\001\033[99999BX\033[HY\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nZ'
seed ansi_fuzzer/control-strings '\006A\033]0;title\007B\033]4;1;rgb:ff/00/00\033\\C\033Pq#0~\033\\D\033X\r\n\033^x\033_y\033\\\033]8;;\033[31mE\033]\232\234\007F\033]0;unended'
seed ansi_fuzzer/repeat '\002A\033[3b\033[b\033[0bB\r\n\033[5b\033[31mC\033[99999b\033[?2b\033[2 b'
seed ansi_fuzzer/clear '\001\033[99999BX\033[44m\033[2J\033[42m\033[2J\033[0m\033[2J\033[30BY\033[H\033[41m\033[J\033[1J\033[2K\033[2J\033[3;1HZ'

# Binary text: the first byte is 0 for no record, else 0x80 + the file type (the width over
# two), plus 0x40 for iCE colours.
seed bin_fuzzer/no-record '\000A\007B\037\333\234 \000\377\377'
seed bin_fuzzer/width-80-ice '\350\333\234\334\037A\007B\007C\007D\007E\007F\007G\007H\007'
seed bin_fuzzer/width-2-odd-end '\201A\007B\007C\007D'
seed bin_fuzzer/width-0 '\200A\007B\017'

# Fonts and palettes for the formats that carry them: every byte the same.
bytes() { head -c "$1" /dev/zero | tr '\000' "$2"; } # count, byte as \ooo

# ArtWorx: version, 64 six-bit colours, a font of 16-row glyphs, then pairs 80 columns wide.
{ printf '\001'; bytes 192 '\052'; bytes 4096 '\360'; printf 'A\007B\237\333\034\334\341'; } >adf_fuzzer/art
{ printf '\001'; bytes 192 '\377'; bytes 4096 '\201'; bytes 400 '\333'; printf '\001'; } >adf_fuzzer/rows-odd-end
{ printf '\001'; bytes 192 '\052'; bytes 1000 '\360'; } >adf_fuzzer/font-cut-short
printf '\001\000\052' >adf_fuzzer/palette-cut-short

# iCE Draw: 0x04 "1.4", x1 y1 x2 y2, pairs and runs (0x01 0x00, a count, a pair), font, palette.
{ printf '\0041.4\000\000\000\000\117\000\030\000A\007\001\000\005\000\333\237B\034\001\000\377\001\334\341'; bytes 4096 '\360'; bytes 48 '\077'; } >idf_fuzzer/runs
{ printf '\0041.4\000\000\000\000\011\000\000\000\001\000\377\377X\037\001\000\003'; bytes 4096 '\377'; bytes 48 '\025'; } >idf_fuzzer/narrow-cut-run
{ printf '\0041.4\000\000\000\000\377\377\000\000A\007'; bytes 4096 '\000'; bytes 48 '\000'; } >idf_fuzzer/width-65536
{ printf '\0041.4\000\000\000\000\000\000\000\000'; bytes 4144 '\001'; } >idf_fuzzer/one-column-no-cells
printf '\0041.4\000\000' >idf_fuzzer/header-cut-short

# TundraDraw files, header and all: each command, a place far outside, a command cut off, a
# header cut off.
seed tundra_fuzzer/commands '\030TUNDRA24AB\002C\000\377\000\000\001\000\000\000\002\000\000\000\005D\003E\000\000\000\377\006F\000\000\377\000\000\200\200\200\r\n\032X'
seed tundra_fuzzer/far-place '\030TUNDRA24\001\377\377\377\377\377\377\377\377X\001\000\000\000\001\000\000\000\117YZ'
seed tundra_fuzzer/cut-command '\030TUNDRA24A\006B\000\000'
seed tundra_fuzzer/cut-header '\030TUNDRA2'

# PCBoard art: the first byte picks the width as for ANSI art (4 = 80 columns, 7 = none) and
# with its top bit iCE colours; then each code, broken ones, ANSI among them, a code cut off.
seed pcboard_fuzzer/codes '\004@X1Fhello@X07 @CLS@@X4Enew@POS:10@x@POS:999@y\r\n@USER@ @XZ1 @@X2Fa @POS:1234@ \033[1;31mA@X07B@POS:12'
seed pcboard_fuzzer/ice '\204@X9Fblink\033[?33l@XF0x\032@X1F'

# Avatar art, the first byte as for PCBoard: each AVT/0 code, ANSI among them, repeats and
# places far outside, a code cut off.
seed avatar_fuzzer/codes '\004\014\026\001\036a\026\002b\031c\010\r\n\026\003d\026\004\026\005\026\006e\026\007\026\010\003\005x\026\011\033[31my\031'
seed avatar_fuzzer/far-repeat '\000\031x\377\026\010\377\377\031y\377\026\004\031z\377\026'

# XBin pictures: the header (width, height, font height, flags), then a palette, a font and
# the cells as the flags say.
xbin() { printf 'XBIN\032'"$1"; }
bytes() { head -c "$1" /dev/zero | tr '\000' "$2"; } # count, octal byte
{ xbin '\002\000\002\000\020\000'; printf 'A\037B\116C\007D\360'; } >xbin_fuzzer/plain
{ xbin '\004\000\002\000\020\004'; printf '\002A\001B\002C\003\103Z\004\005\200\036EF\301Q\052'; } >xbin_fuzzer/runs
{ xbin '\003\000\001\000\010\013'; bytes 48 '\077'; bytes 2048 '\125'; printf 'a\107b\370c\017'; } >xbin_fuzzer/palette-font-ice
{ xbin '\002\000\001\000\004\022'; bytes 2048 '\360'; printf 'A\017A\007'; } >xbin_fuzzer/512-glyphs
{ xbin '\001\000\001\000\020\020'; printf 'A\017'; } >xbin_fuzzer/512-without-font
{ xbin '\377\377\377\377\020\004'; printf '\377#\037\377#\037\077x'; } >xbin_fuzzer/widest
{ xbin '\120\000\031\000\020\003'; bytes 30 '\001'; } >xbin_fuzzer/palette-cut
{ xbin '\000\000\031\000\020\000'; } >xbin_fuzzer/width-zero
xbin '\120\000' >xbin_fuzzer/header-cut
