# cmake -DHELP=FILE -DOUTPUT=FILE -DVERSION=V -P ManPage.cmake: the man page of tessaland-cli, made from
# the text its --help prints, so the two never disagree.
file(READ "${HELP}" help)
# troff: a backslash is \e, a dash \-, and a line must not start with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE "${OUTPUT}" ".TH TESSALAND\\-CLI 1 \"\" \"Tessaland ${VERSION}\" \"User Commands\"
.SH NAME
tessaland\\-cli \\- the Morravine Cartridge, its ROM database and multicarts on the command line
.SH SYNOPSIS
.B tessaland\\-cli
.I COMMAND
.RI [ ARGUMENTS ]
.SH DESCRIPTION
.nf
${help}.fi
.SH ENVIRONMENT
.TP
.BR TESSALAND_COM1 \" ... \" TESSALAND_COM5
the device each of the port names Com1 to Com5 stands for (empty: no such port).
.TP
.B XDG_DATA_HOME
an installed copy keeps its ROM database in \\fI$XDG_DATA_HOME/tessaland/vcsbase.mdb\\fR
(default \\fI~/.local/share\\fR), unless a \\fIvcsbase.mdb\\fR lies beside the program.
")
