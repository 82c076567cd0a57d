-- The shared module's tables: bill structures and the item, client,
-- supplier and service registers that the in-house lookups read.
--
-- Schema version 3 creates them (platform/db/SchemaUpgrade.cpp runs this
-- script through the same translation as schema.sql, whose portable subset
-- and conventions it follows).

-- One row per bill structure. RctData holds the structure in the program's
-- own stored form (a versioned image read back exactly).
CREATE TABLE tRctStr (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    RctCode VARCHAR(30) COLLATE NOCASE CHECK (length(RctCode) <= 30),
    RctName VARCHAR(50) CHECK (length(RctName) <= 50),
    RctData BLOB
);

-- Items. LevelCode is the item code after its first blank; Py, WB and WBH
-- are the name's pinyin, wubi and stroke-wubi initials.
CREATE TABLE tMaterial (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemCode VARCHAR(30) COLLATE NOCASE NOT NULL CHECK (length(ItemCode) <= 30),
    ItemName VARCHAR(60) CHECK (length(ItemName) <= 60),
    Model VARCHAR(30) CHECK (length(Model) <= 30),
    PartsCode VARCHAR(30) CHECK (length(PartsCode) <= 30),
    LevelCode VARCHAR(30) CHECK (length(LevelCode) <= 30),
    Py VARCHAR(60) CHECK (length(Py) <= 60),
    WB VARCHAR(60) CHECK (length(WB) <= 60),
    WBH VARCHAR(60) CHECK (length(WBH) <= 60),
    Location VARCHAR(30) CHECK (length(Location) <= 30),
    CostPrice NUMERIC(19,4),
    StockIndex INTEGER
);

-- The item names offered by the item picker; OrderID is the length of the
-- name's wubi initials.
CREATE TABLE tMaterialName (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemName VARCHAR(60) CHECK (length(ItemName) <= 60),
    Py VARCHAR(60) CHECK (length(Py) <= 60),
    WB VARCHAR(60) CHECK (length(WB) <= 60),
    WBH VARCHAR(60) CHECK (length(WBH) <= 60),
    OrderID INTEGER
);

CREATE TABLE tClient (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    CCode VARCHAR(30) COLLATE NOCASE CHECK (length(CCode) <= 30),
    CName VARCHAR(60) CHECK (length(CName) <= 60),
    CJName VARCHAR(30) CHECK (length(CJName) <= 30),
    Py VARCHAR(60) CHECK (length(Py) <= 60),
    WB VARCHAR(60) CHECK (length(WB) <= 60),
    WBH VARCHAR(60) CHECK (length(WBH) <= 60)
);

CREATE TABLE tSupplier (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    SCode VARCHAR(30) COLLATE NOCASE CHECK (length(SCode) <= 30),
    SName VARCHAR(60) CHECK (length(SName) <= 60),
    SJName VARCHAR(30) CHECK (length(SJName) <= 30),
    Py VARCHAR(60) CHECK (length(Py) <= 60),
    WB VARCHAR(60) CHECK (length(WB) <= 60),
    WBH VARCHAR(60) CHECK (length(WBH) <= 60)
);

CREATE TABLE tServiceItem (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    SItemCode VARCHAR(30) COLLATE NOCASE CHECK (length(SItemCode) <= 30),
    SItemName VARCHAR(60) CHECK (length(SItemName) <= 60),
    Py VARCHAR(60) CHECK (length(Py) <= 60),
    WB VARCHAR(60) CHECK (length(WB) <= 60),
    WBH VARCHAR(60) CHECK (length(WBH) <= 60)
);

CREATE UNIQUE INDEX ux_trctstr_rctcode ON tRctStr (RctCode);
CREATE UNIQUE INDEX ux_tmaterial_itemcode ON tMaterial (ItemCode);
CREATE UNIQUE INDEX ux_tmaterialname_itemname ON tMaterialName (ItemName);
CREATE UNIQUE INDEX ux_tclient_ccode ON tClient (CCode);
CREATE UNIQUE INDEX ux_tsupplier_scode ON tSupplier (SCode);
CREATE UNIQUE INDEX ux_tserviceitem_sitemcode ON tServiceItem (SItemCode);
