; The built-in menu of the F6 multicart type: 4 bank(s) of 4 KiB, the menu in the last one.
        processor 6502
BANKS   = 4
        include "menu.inc"
