#!/usr/bin/python3
"""Prints the value of a key of an INI-shaped file, read by the standard
library's reader: ini_value.py FILE SECTION KEY."""
import configparser
import sys

parser = configparser.RawConfigParser(strict=False, delimiters=("=",))
parser.optionxform = str
with open(sys.argv[1], encoding="latin-1") as stream:
    parser.read_file(stream)
print(parser.get(sys.argv[2], sys.argv[3]))
