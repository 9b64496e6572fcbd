"""Prints what Python's configparser reads from a parameter file: one line
per key, "section<TAB>key<TAB>value", in file order."""
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",), empty_lines_in_values=False)
parser.optionxform = str  # keys keep their letter case
with open(sys.argv[1], encoding="latin-1") as f:
    parser.read_file(f)
for section in parser.sections():
    for key, value in parser.items(section, raw=True):
        print("%s\t%s\t%s" % (section, key, value))
