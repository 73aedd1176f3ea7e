#!/usr/bin/perl
# Prints a PDF as two toolkits' writers of one picture give the same text: the writer's name and
# the time, the embedded font programs (each toolkit subsets a font its own way) and the offsets
# and lengths that follow from them become words; streams are shown inflated, and colour
# components, which Qt 6 keeps in single precision, to five decimals.
#   comparable_pdf.pl FILE.pdf
use strict;
use warnings;
use Compress::Zlib;

local $/;
my $pdf = <>;
$pdf =~ s{/Producer \(.*?\)\n}{/Producer (toolkit)\n}s;
$pdf =~ s{/CreationDate \(D:\d+Z\)}{/CreationDate (time)};
$pdf =~ s{/Length1 \d+( \n/Length \d+ 0 R\n[^>]*>>\nstream\n).*?\nendstream}{/Length1 (font)$1(font program)\nendstream}gs;
$pdf =~ s{(/FlateDecode\n>>\nstream\n)(.*?)(\nendstream)}{$1 . (uncompress($2) // '(not inflated)') . $3}gse;
$pdf =~ s{\n(\d+) 0 obj\n\d+\nendobj}{\n$1 0 obj\n(a length)\nendobj}g;
$pdf =~ s{\b(\d+\.\d{9})\b}{sprintf("%.5f", $1)}ge;
$pdf =~ s{\nxref\n.*\z}{\n(cross-reference table)\n}s;
print $pdf;
