; The built-in menu of the F8 multicart type: 2 bank(s) of 4 KiB, the menu in the last one.
        processor 6502
BANKS   = 2
        include "menu.inc"
