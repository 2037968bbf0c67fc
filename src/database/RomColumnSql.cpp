/*
 * Brackets column names for SQL and joins them in record order, without a leading comma.
 */
#include "database/RomColumnSql.h"

std::string QuotedColumnName(RomColumn column) {
    return "[" + std::string(ColumnName(column)) + "]";
}

std::string AllColumnsList() {
    std::string list;
    for (RomColumn column : AllRomColumns())
        list += (list.empty() ? "" : ", ") + QuotedColumnName(column);
    return list;
}
