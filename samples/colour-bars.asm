; Colour bars: a 4 KiB Atari 2600 program to try a download with.
; Twelve bands of colour, one per hue, on every frame. Assembled with dasm at build time.

        processor 6502

VSYNC   = $00
VBLANK  = $01
WSYNC   = $02
COLUBK  = $09

        seg code
        org $F000

Reset:
        sei
        cld
        ldx #0
        txa
Clear:                          ; zero the TIA and the RAM, and leave the stack at $FF
        dex
        txs
        pha
        bne Clear

Frame:
        lda #2
        sta VBLANK
        sta VSYNC
        sta WSYNC
        sta WSYNC
        sta WSYNC
        lda #0
        sta VSYNC

        ldx #37                 ; vertical blank
VerticalBlank:
        sta WSYNC
        dex
        bne VerticalBlank
        lda #0
        sta VBLANK

        ldx #192                ; the picture: the hue follows the line count, 16 lines a band
Picture:
        txa
        and #$F0
        ora #$08
        sta WSYNC
        sta COLUBK
        dex
        bne Picture

        lda #0
        sta WSYNC
        sta COLUBK
        lda #2
        sta VBLANK
        ldx #30                 ; overscan
Overscan:
        sta WSYNC
        dex
        bne Overscan
        jmp Frame

        org $FFFC
        .word Reset             ; reset vector
        .word Reset             ; break vector
