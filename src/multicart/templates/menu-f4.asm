; The built-in menu of the F4 multicart type: 8 bank(s) of 4 KiB, the menu in the last one.
        processor 6502
BANKS   = 8
        include "menu.inc"
