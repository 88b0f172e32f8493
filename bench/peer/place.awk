# The script peer of `jwg place` for the end-to-end benchmark: every text
# line and dimension text line of the host's file ("ch" ... "c2" with at
# least six fields), the first of each exact base point, one point line
# each, CR LF. Works on the bytes: the fields it reads are ASCII in every
# encoding the host writes.
#
#   gawk -v out=ANSWER -f bench/peer/place.awk FILE
BEGIN {
    ORS = "\r\n"
    if (out == "") out = "/dev/stdout"
    split("ch cv cs cr co cp ct ck cz c2", codes, " ")
    for (i in codes) isText[codes[i]] = 1
}
($1 in isText) && NF >= 6 {
    point = $2 " " $3
    if (!(point in seen)) {
        seen[point] = 1
        print "pt " point > out
    }
}
