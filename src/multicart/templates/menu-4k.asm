; The built-in menu of the 4K multicart type: 1 bank(s) of 4 KiB, the menu in the last one.
        processor 6502
BANKS   = 1
        include "menu.inc"
