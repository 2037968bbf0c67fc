; A tiny 4 KiB test game for the multicart menu: bands of one hue (GAME_HUE, set with -D) and a
; block of GAME_BARS vertical bars, so each game can be told apart on the screen. Also records,
; in RAM $80, that it started from its own reset vector.
        processor 6502
VSYNC   = $00
VBLANK  = $01
WSYNC   = $02
COLUPF  = $08
COLUBK  = $09
PF1     = $0E
PF2     = $0F

        seg code
        org $F000
Reset:
        ldx #$FF
        txs
        lda #$A5
        sta $80                 ; "the game runs"
Frame:
        lda #2
        sta VBLANK
        sta VSYNC
        sta WSYNC
        sta WSYNC
        sta WSYNC
        lda #0
        sta VSYNC
        ldx #37
Blank:
        sta WSYNC
        dex
        bne Blank
        stx VBLANK
        lda #GAME_BARS
        sta PF1
        lda #$0E
        sta COLUPF
        ldx #192
Picture:
        txa
        and #$0E
        ora #GAME_HUE
        sta WSYNC
        sta COLUBK
        dex
        bne Picture
        stx PF1
        lda #2
        sta VBLANK
        ldx #30
Overscan:
        sta WSYNC
        dex
        bne Overscan
        jmp Frame

        org $FFFC
        .word Reset
        .word Reset
