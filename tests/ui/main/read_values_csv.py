#!/usr/bin/env python3
"""Reads a values CSV file as a spreadsheet program's CSV import would and prints its rows as JSON.

  read_values_csv.py <file>
"""

import csv
import json
import sys


def main():
    with open(sys.argv[1], encoding='utf-8-sig', newline='') as file:
        rows = list(csv.reader(file, delimiter=',', skipinitialspace=True))
    json.dump(rows, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == '__main__':
    sys.exit(main())
