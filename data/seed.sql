-- Seed rows of the library database: the built-in operator and its rights,
-- window layouts, the top of the classification, publishers, vocabularies
-- and reader categories. AcctInfo stays empty: the main window inserts the
-- settings row on first start. Ids are assigned by the engine.

-- ---------------------------------------------------------------------------
-- Operators and rights
-- ---------------------------------------------------------------------------

-- The built-in super user, without a password.
INSERT INTO SystemUser (UseCode, UseName, Duty, Passwords) VALUES
    ('Admin', '系统管理员', '超级用户', NULL);

-- Its rights 0..34, all granted.
INSERT INTO UserModule (Usecode, ModuleId, Ifcheck) VALUES
    ('Admin', 0, 1),
    ('Admin', 1, 1),
    ('Admin', 2, 1),
    ('Admin', 3, 1),
    ('Admin', 4, 1),
    ('Admin', 5, 1),
    ('Admin', 6, 1),
    ('Admin', 7, 1),
    ('Admin', 8, 1),
    ('Admin', 9, 1),
    ('Admin', 10, 1),
    ('Admin', 11, 1),
    ('Admin', 12, 1),
    ('Admin', 13, 1),
    ('Admin', 14, 1),
    ('Admin', 15, 1),
    ('Admin', 16, 1),
    ('Admin', 17, 1),
    ('Admin', 18, 1),
    ('Admin', 19, 1),
    ('Admin', 20, 1),
    ('Admin', 21, 1),
    ('Admin', 22, 1),
    ('Admin', 23, 1),
    ('Admin', 24, 1),
    ('Admin', 25, 1),
    ('Admin', 26, 1),
    ('Admin', 27, 1),
    ('Admin', 28, 1),
    ('Admin', 29, 1),
    ('Admin', 30, 1),
    ('Admin', 31, 1),
    ('Admin', 32, 1),
    ('Admin', 33, 1),
    ('Admin', 34, 1);

-- ---------------------------------------------------------------------------
-- Window layouts
-- ---------------------------------------------------------------------------

-- Form name of each list and query window -> its layout code.
INSERT INTO ModuleTable (ModuleCode, TableCode) VALUES
    ('FrmBookData', 'BookData'),
    ('FrmBookPreData', 'BookPreData'),
    ('FrmBookPubData', 'BookPubData'),
    ('FrmBookRejectData', 'BookRejectData'),
    ('FrmBookShortData', 'BookShortData'),
    ('FrmMagzData', 'MagzData'),
    ('FrmMagzOrderData', 'MagzOrderData'),
    ('FrmMagzRejectData', 'MagzRejectData'),
    ('FrmReaderData', 'ReaderData'),
    ('FrmReaderTypeData', 'ReaderTypeData'),
    ('FrmQryBookDataS', 'QryBookDataS'),
    ('FrmQryMagzDataS', 'QryMagzDataS'),
    ('FrmQryBorrow', 'QryBorrow'),
    ('FrmQryBorrow1', 'QryBorrow1'),
    ('FrmQryBorrowList', 'QryBorrowList'),
    ('FrmQryBorrowList1', 'QryBorrowList1'),
    ('FrmQryBorrowOrder', 'QryBorrowOrder'),
    ('FrmQryBorrowOrder1', 'QryBorrowOrder1'),
    ('FrmQryBorrowOrderq', 'QryBorrowOrderq'),
    ('FrmQryBorrowOrderq1', 'QryBorrowOrderq1'),
    ('FrmQryBorrowS', 'QryBorrowS'),
    ('FrmQryBorrowqS', 'QryBorrowqS'),
    ('FrmQryDayBorrow', 'QryDayBorrow'),
    ('FrmQryDayBorrow1', 'QryDayBorrow1'),
    ('FrmQryDayIn', 'QryDayIn'),
    ('FrmQryDayIn1', 'QryDayIn1'),
    ('FrmQryDayLent', 'QryDayLent'),
    ('FrmQryDayLent1', 'QryDayLent1'),
    ('FrmQryDayReject', 'QryDayReject'),
    ('FrmQryDayReject1', 'QryDayReject1'),
    ('FrmQryLent', 'QryLent'),
    ('FrmQryLent1', 'QryLent1'),
    ('FrmQryOperator', 'QryOperator'),
    ('FrmQryOperator1', 'QryOperator1');

-- Grid layouts. ColumnsCode is the field name as the window's query returns
-- it in SQLite (a plain column reference keeps the declared spelling, so
-- a.code comes back as Code). Field names match without regard to case.
-- Hidden rows (IsVisible 0) can be shown by the user.

-- BookData: 图书编目 (Bookinfo)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookData', 'Code', '图书编号', 1, 100, 1, 1),
    ('BookData', 'Name', '中文名称', 2, 180, 0, 1),
    ('BookData', 'CodeSet', '卷册号', 3, 50, 0, 1),
    ('BookData', 'YName', '原文名称', 4, 120, 0, 1),
    ('BookData', 'Scode', '索书号', 5, 90, 0, 1),
    ('BookData', 'SortCode', '分类号', 6, 70, 0, 1),
    ('BookData', 'SortNum', '书次号', 7, 50, 0, 1),
    ('BookData', 'BookIsbn', 'ISBN号', 8, 120, 0, 1),
    ('BookData', 'Publisher', '出版社', 9, 140, 0, 1),
    ('BookData', 'Writer', '作者', 10, 90, 0, 1),
    ('BookData', 'Translator', '译者', 11, 70, 0, 1),
    ('BookData', 'PubDate', '出版日期', 12, 70, 0, 1),
    ('BookData', 'PubNum', '版次', 13, 50, 0, 1),
    ('BookData', 'BookPrice', '价格', 14, 60, 0, 1),
    ('BookData', 'AvePrice', '成本价', 15, 60, 0, 1),
    ('BookData', 'BookPage', '页码', 16, 50, 0, 1),
    ('BookData', 'language', '语言', 17, 50, 0, 1),
    ('BookData', 'Print', '印刷', 18, 50, 0, 1),
    ('BookData', 'Size', '尺寸', 19, 50, 0, 1),
    ('BookData', 'Grade', '等级', 20, 50, 0, 1),
    ('BookData', 'Attach', '附件', 21, 60, 0, 1),
    ('BookData', 'BookPosi', '架位', 22, 80, 0, 1),
    ('BookData', 'Supplier', '供应商', 23, 120, 0, 1),
    ('BookData', 'RegDate', '登记日期', 24, 80, 0, 1),
    ('BookData', 'IsLimit', '限制外借', 25, 60, 0, 1),
    ('BookData', 'IsOut', '借阅状况', 26, 60, 0, 1),
    ('BookData', 'Borrowman', '借书人', 27, 70, 0, 1),
    ('BookData', 'BorrowDate', '最后借出', 28, 80, 0, 1),
    ('BookData', 'Times', '借阅次数', 29, 60, 0, 1),
    ('BookData', 'Remarks', '内容简介', 30, 200, 0, 1),
    ('BookData', 'Remarks1', '摘要', 31, 200, 0, 1),
    ('BookData', 'Py', '拼音码', 32, 60, 0, 0),
    ('BookData', 'Wb', '五笔码', 33, 60, 0, 0),
    ('BookData', 'Wbh', '笔画码', 34, 60, 0, 0),
    ('BookData', 'Id', '内部编号', 35, 50, 0, 0);

-- BookPreData: 图书预编 (BookinfoPre)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookPreData', 'Name', '中文名称', 1, 180, 0, 1),
    ('BookPreData', 'CodeSet', '卷册号', 2, 50, 0, 1),
    ('BookPreData', 'YName', '原文名称', 3, 120, 0, 1),
    ('BookPreData', 'Scode', '索书号', 4, 90, 0, 1),
    ('BookPreData', 'SortCode', '分类号', 5, 70, 0, 1),
    ('BookPreData', 'SortNum', '书次号', 6, 50, 0, 1),
    ('BookPreData', 'BookIsbn', 'ISBN号', 7, 120, 0, 1),
    ('BookPreData', 'Publisher', '出版社', 8, 140, 0, 1),
    ('BookPreData', 'Writer', '作者', 9, 90, 0, 1),
    ('BookPreData', 'Translator', '译者', 10, 70, 0, 1),
    ('BookPreData', 'PubDate', '出版日期', 11, 70, 0, 1),
    ('BookPreData', 'PubNum', '版次', 12, 50, 0, 1),
    ('BookPreData', 'BookPrice', '价格', 13, 60, 0, 1),
    ('BookPreData', 'AvePrice', '成本价', 14, 60, 0, 1),
    ('BookPreData', 'BookPage', '页码', 15, 50, 0, 1),
    ('BookPreData', 'language', '语言', 16, 50, 0, 1),
    ('BookPreData', 'Print', '印刷', 17, 50, 0, 1),
    ('BookPreData', 'Size', '尺寸', 18, 50, 0, 1),
    ('BookPreData', 'Grade', '等级', 19, 50, 0, 1),
    ('BookPreData', 'Attach', '附件', 20, 60, 0, 1),
    ('BookPreData', 'BookPosi', '架位', 21, 80, 0, 1),
    ('BookPreData', 'Supplier', '供应商', 22, 120, 0, 1),
    ('BookPreData', 'RegDate', '登记日期', 23, 80, 0, 1),
    ('BookPreData', 'Islimit', '限制外借', 24, 60, 0, 1),
    ('BookPreData', 'Remarks', '内容简介', 25, 200, 0, 1),
    ('BookPreData', 'Remarks1', '摘要', 26, 200, 0, 1),
    ('BookPreData', 'Py', '拼音码', 27, 60, 0, 0),
    ('BookPreData', 'Wb', '五笔码', 28, 60, 0, 0),
    ('BookPreData', 'Wbh', '笔画码', 29, 60, 0, 0),
    ('BookPreData', 'Id', '内部编号', 30, 50, 1, 0);

-- BookPubData: 出版社 (BookPub)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookPubData', 'Code', '出版社', 1, 220, 1, 1),
    ('BookPubData', 'Isbn', 'ISBN前缀', 2, 100, 0, 1),
    ('BookPubData', 'PY', '拼音码', 3, 80, 0, 0),
    ('BookPubData', 'WB', '五笔码', 4, 80, 0, 0),
    ('BookPubData', 'WBH', '笔画码', 5, 80, 0, 0),
    ('BookPubData', 'Id', '内部编号', 6, 50, 0, 0);

-- BookRejectData: 图书报废 (QryReject)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookRejectData', 'Code', '图书编号', 1, 100, 1, 1),
    ('BookRejectData', 'BName', '中文名称', 2, 160, 0, 1),
    ('BookRejectData', 'CodeSet', '卷册号', 3, 50, 0, 1),
    ('BookRejectData', 'YName', '原文名称', 4, 120, 0, 1),
    ('BookRejectData', 'BookIsbn', 'ISBN号', 5, 120, 0, 1),
    ('BookRejectData', 'Publisher', '出版社', 6, 130, 0, 1),
    ('BookRejectData', 'Writer', '作者', 7, 80, 0, 1),
    ('BookRejectData', 'Translator', '译者', 8, 70, 0, 0),
    ('BookRejectData', 'Sortcode', '分类号', 9, 70, 0, 1),
    ('BookRejectData', 'BookPrice', '价格', 10, 60, 0, 0),
    ('BookRejectData', 'RCode', '读者编号', 11, 80, 0, 1),
    ('BookRejectData', 'RName', '读者姓名', 12, 70, 0, 1),
    ('BookRejectData', 'RSortcode', '读者类别', 13, 70, 0, 1),
    ('BookRejectData', 'RejectDate', '报废日期', 14, 80, 0, 1),
    ('BookRejectData', 'Finesum', '报废金额', 15, 70, 0, 1),
    ('BookRejectData', 'Remarks', '备注', 16, 160, 0, 1),
    ('BookRejectData', 'Id', '内部编号', 17, 50, 0, 0);

-- BookShortData: 图书征订 (BookShort)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookShortData', 'Code', '登记编号', 1, 90, 1, 1),
    ('BookShortData', 'Name', '中文名称', 2, 160, 0, 1),
    ('BookShortData', 'YName', '原文名称', 3, 120, 0, 1),
    ('BookShortData', 'Sortcode', '分类号', 4, 70, 0, 1),
    ('BookShortData', 'BookIsbn', 'ISBN号', 5, 120, 0, 1),
    ('BookShortData', 'Publisher', '出版社', 6, 140, 0, 1),
    ('BookShortData', 'Writer', '作者', 7, 90, 0, 1),
    ('BookShortData', 'Translator', '译者', 8, 70, 0, 1),
    ('BookShortData', 'Language', '语言', 9, 50, 0, 1),
    ('BookShortData', 'BookPrice', '书籍价格', 10, 70, 0, 1),
    ('BookShortData', 'RegQty', '订购数量', 11, 60, 0, 1),
    ('BookShortData', 'BeBuy', '已到数量', 12, 60, 0, 1),
    ('BookShortData', 'BookSum', '订购金额', 13, 80, 0, 1),
    ('BookShortData', 'RegDate', '订购日期', 14, 80, 0, 1),
    ('BookShortData', 'LinkMan', '联系人', 15, 70, 0, 1),
    ('BookShortData', 'Tel', '联系电话', 16, 100, 0, 1),
    ('BookShortData', 'Bank', '开户行', 17, 100, 0, 1),
    ('BookShortData', 'BankNo', '银行帐号', 18, 130, 0, 1),
    ('BookShortData', 'Addr', '通信地址', 19, 160, 0, 1),
    ('BookShortData', 'Remarks', '备注', 20, 160, 0, 1),
    ('BookShortData', 'Id', '内部编号', 21, 50, 0, 0);

-- MagzData: 期刊编目 (Magzinfo)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('MagzData', 'Code', '期刊编号', 1, 100, 1, 1),
    ('MagzData', 'Name', '期刊名称', 2, 160, 0, 1),
    ('MagzData', 'Orderyear', '年度', 3, 50, 0, 1),
    ('MagzData', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('MagzData', 'ZPeriodNo', '总期号', 5, 60, 0, 1),
    ('MagzData', 'PeriodSt', '缺期', 6, 60, 0, 1),
    ('MagzData', 'IsNew', '现刊', 7, 40, 0, 1),
    ('MagzData', 'CodeSet', '卷册号', 8, 50, 0, 1),
    ('MagzData', 'Scode', '索刊号', 9, 90, 0, 1),
    ('MagzData', 'SortCode', '分类号', 10, 70, 0, 1),
    ('MagzData', 'SortNum', '书次号', 11, 50, 0, 1),
    ('MagzData', 'BookIsbn', 'ISSN号', 12, 100, 0, 1),
    ('MagzData', 'PubNo', '统一刊号', 13, 90, 0, 1),
    ('MagzData', 'PostNo', '邮发代号', 14, 70, 0, 1),
    ('MagzData', 'Pubfreq', '出版周期', 15, 60, 0, 1),
    ('MagzData', 'Publisher', '出版社', 16, 120, 0, 1),
    ('MagzData', 'Writer', '编辑部', 17, 100, 0, 1),
    ('MagzData', 'PubDate', '出版日期', 18, 80, 0, 1),
    ('MagzData', 'BookPrice', '价格', 19, 60, 0, 1),
    ('MagzData', 'AvePrice', '成本价', 20, 60, 0, 1),
    ('MagzData', 'BookPage', '页码', 21, 50, 0, 1),
    ('MagzData', 'language', '语言', 22, 50, 0, 1),
    ('MagzData', 'Print', '印刷', 23, 50, 0, 1),
    ('MagzData', 'Size', '尺寸', 24, 50, 0, 1),
    ('MagzData', 'Grade', '等级', 25, 50, 0, 1),
    ('MagzData', 'Attach', '附件', 26, 60, 0, 1),
    ('MagzData', 'BookPosi', '架位', 27, 80, 0, 1),
    ('MagzData', 'Supplier', '供应商', 28, 120, 0, 1),
    ('MagzData', 'RegDate', '登记日期', 29, 80, 0, 1),
    ('MagzData', 'IsLimit', '限制外借', 30, 60, 0, 1),
    ('MagzData', 'IsOut', '借阅状况', 31, 60, 0, 1),
    ('MagzData', 'Borrowman', '借书人', 32, 70, 0, 1),
    ('MagzData', 'BorrowDate', '最后借出', 33, 80, 0, 1),
    ('MagzData', 'Times', '借阅次数', 34, 60, 0, 1),
    ('MagzData', 'Remarks', '目录', 35, 200, 0, 1),
    ('MagzData', 'Py', '拼音码', 36, 60, 0, 0),
    ('MagzData', 'Wb', '五笔码', 37, 60, 0, 0),
    ('MagzData', 'Wbh', '笔画码', 38, 60, 0, 0),
    ('MagzData', 'Id', '内部编号', 39, 50, 0, 0);

-- MagzOrderData: 期刊征订 (MagzOrder)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('MagzOrderData', 'Code', '登记编号', 1, 90, 1, 1),
    ('MagzOrderData', 'Name', '期刊名称', 2, 160, 0, 1),
    ('MagzOrderData', 'BookIsbn', 'ISSN号', 3, 100, 0, 1),
    ('MagzOrderData', 'PubNo', '统一刊号', 4, 90, 0, 1),
    ('MagzOrderData', 'PostNo', '邮发代号', 5, 70, 0, 1),
    ('MagzOrderData', 'Pubfreq', '出版周期', 6, 60, 0, 1),
    ('MagzOrderData', 'Sortcode', '分类号', 7, 70, 0, 1),
    ('MagzOrderData', 'Publisher', '出版社', 8, 120, 0, 1),
    ('MagzOrderData', 'Writer', '编辑部', 9, 100, 0, 1),
    ('MagzOrderData', 'Language', '语言', 10, 50, 0, 1),
    ('MagzOrderData', 'BookPrice', '期刊价格', 11, 70, 0, 1),
    ('MagzOrderData', 'RegQty', '订购数量', 12, 60, 0, 1),
    ('MagzOrderData', 'BeBuy', '已到数量', 13, 60, 0, 1),
    ('MagzOrderData', 'BookSum', '订购金额', 14, 80, 0, 1),
    ('MagzOrderData', 'RegDate', '预订日期', 15, 80, 0, 1),
    ('MagzOrderData', 'OrderPeriod', '起止订期', 16, 100, 0, 1),
    ('MagzOrderData', 'StartYear', '创刊年', 17, 50, 0, 1),
    ('MagzOrderData', 'LinkMan', '联系人', 18, 70, 0, 1),
    ('MagzOrderData', 'Tel', '联系电话', 19, 100, 0, 1),
    ('MagzOrderData', 'Bank', '开户行', 20, 100, 0, 1),
    ('MagzOrderData', 'BankNo', '银行帐号', 21, 130, 0, 1),
    ('MagzOrderData', 'Addr', '通信地址', 22, 160, 0, 1),
    ('MagzOrderData', 'Remarks', '备注', 23, 160, 0, 1),
    ('MagzOrderData', 'Id', '内部编号', 24, 50, 0, 0);

-- MagzRejectData: 期刊报废 (QryReject1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('MagzRejectData', 'Code', '期刊编号', 1, 100, 1, 1),
    ('MagzRejectData', 'BName', '期刊名称', 2, 160, 0, 1),
    ('MagzRejectData', 'Orderyear', '年度', 3, 50, 0, 1),
    ('MagzRejectData', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('MagzRejectData', 'ZPeriodNo', '总期号', 5, 60, 0, 1),
    ('MagzRejectData', 'BookIsbn', 'ISSN号', 6, 100, 0, 1),
    ('MagzRejectData', 'Publisher', '出版社', 7, 120, 0, 1),
    ('MagzRejectData', 'Writer', '编辑部', 8, 100, 0, 1),
    ('MagzRejectData', 'Sortcode', '分类号', 9, 70, 0, 1),
    ('MagzRejectData', 'BookPrice', '价格', 10, 60, 0, 0),
    ('MagzRejectData', 'RCode', '读者编号', 11, 80, 0, 1),
    ('MagzRejectData', 'RName', '读者姓名', 12, 70, 0, 1),
    ('MagzRejectData', 'RSortcode', '读者类别', 13, 70, 0, 1),
    ('MagzRejectData', 'RejectDate', '报废日期', 14, 80, 0, 1),
    ('MagzRejectData', 'Finesum', '报废金额', 15, 70, 0, 1),
    ('MagzRejectData', 'Remarks', '备注', 16, 160, 0, 1),
    ('MagzRejectData', 'Id', '内部编号', 17, 50, 0, 0);

-- ReaderData: 读者管理 (Readerinfo)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('ReaderData', 'Code', '读者编号', 1, 90, 1, 1),
    ('ReaderData', 'Name', '读者姓名', 2, 80, 0, 1),
    ('ReaderData', 'Sax', '性别', 3, 40, 0, 1),
    ('ReaderData', 'SortCode', '读者类别', 4, 70, 0, 1),
    ('ReaderData', 'Department', '部门', 5, 90, 0, 1),
    ('ReaderData', 'TelDay', '电话(日)', 6, 100, 0, 1),
    ('ReaderData', 'TelNight', '电话(夜)', 7, 100, 0, 1),
    ('ReaderData', 'HandTel', '手机', 8, 100, 0, 1),
    ('ReaderData', 'CardId', '身份证号', 9, 140, 0, 1),
    ('ReaderData', 'BornDate', '出生年月', 10, 70, 0, 1),
    ('ReaderData', 'RegDate', '登记日期', 11, 80, 0, 1),
    ('ReaderData', 'Isstop', '停用', 12, 40, 0, 1),
    ('ReaderData', 'DepoSum', '押金', 13, 60, 0, 1),
    ('ReaderData', 'BookQty', '图书_未还本数', 14, 60, 0, 1),
    ('ReaderData', 'Times', '图书_借书次数', 15, 60, 0, 1),
    ('ReaderData', 'Overdue', '图书_超期次数', 16, 60, 0, 1),
    ('ReaderData', 'BookQty1', '期刊_未还本数', 17, 60, 0, 1),
    ('ReaderData', 'Times1', '期刊_借书次数', 18, 60, 0, 1),
    ('ReaderData', 'Overdue1', '期刊_超期次数', 19, 60, 0, 1),
    ('ReaderData', 'BorrowDate', '最后借书', 20, 80, 0, 1),
    ('ReaderData', 'E_mail', '电子邮件', 21, 130, 0, 1),
    ('ReaderData', 'Addr', '地址', 22, 160, 0, 1),
    ('ReaderData', 'Remarks', '备注', 23, 160, 0, 1),
    ('ReaderData', 'Photo', '相片文件', 24, 150, 0, 0),
    ('ReaderData', 'PhotoBmp', '相片', 25, 60, 0, 0),
    ('ReaderData', 'Py', '拼音码', 26, 60, 0, 0),
    ('ReaderData', 'Wb', '五笔码', 27, 60, 0, 0),
    ('ReaderData', 'Wbh', '笔画码', 28, 60, 0, 0),
    ('ReaderData', 'Id', '内部编号', 29, 50, 0, 0);

-- ReaderTypeData: 读者类别 (ReaderType)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('ReaderTypeData', 'Code', '类别名称', 1, 120, 1, 1),
    ('ReaderTypeData', 'CeQty', '图书_借书册数', 2, 70, 0, 1),
    ('ReaderTypeData', 'LimitDay', '图书_借书天数', 3, 70, 0, 1),
    ('ReaderTypeData', 'RenewTime', '图书_续借次数', 4, 70, 0, 1),
    ('ReaderTypeData', 'IsLimit', '图书_限制借书', 5, 70, 0, 1),
    ('ReaderTypeData', 'CeQty1', '期刊_借刊册数', 6, 70, 0, 1),
    ('ReaderTypeData', 'LimitDay1', '期刊_借刊天数', 7, 70, 0, 1),
    ('ReaderTypeData', 'IsLimit1', '期刊_限制借刊', 8, 70, 0, 1),
    ('ReaderTypeData', 'Id', '内部编号', 9, 50, 0, 0);

-- QryBookDataS: 馆藏图书分类统计
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBookDataS', 'SortCode', '分类编号', 1, 90, 1, 1),
    ('QryBookDataS', 'SortName', '分类名称', 2, 260, 0, 1),
    ('QryBookDataS', 'BookSum', '金额', 3, 100, 0, 1),
    ('QryBookDataS', 'BookQty', '册数', 4, 80, 0, 1);

-- QryMagzDataS: 馆藏期刊分类统计
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryMagzDataS', 'SortCode', '分类编号', 1, 90, 1, 1),
    ('QryMagzDataS', 'SortName', '分类名称', 2, 260, 0, 1),
    ('QryMagzDataS', 'BookSum', '金额', 3, 100, 0, 1),
    ('QryMagzDataS', 'BookQty', '册数', 4, 80, 0, 1);

-- QryBorrowS: 图书借还分类统计 (QryBorrowSort)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowS', 'SortCode', '分类编号', 1, 90, 1, 1),
    ('QryBorrowS', 'SortName', '分类名称', 2, 260, 0, 1),
    ('QryBorrowS', 'BookQty', '借书数', 3, 80, 0, 1),
    ('QryBorrowS', 'BeQty', '已还数', 4, 80, 0, 1),
    ('QryBorrowS', 'NotQty', '未还数', 5, 80, 0, 1);

-- QryBorrowqS: 期刊借还分类统计 (QryBorrowqSort)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowqS', 'SortCode', '分类编号', 1, 90, 1, 1),
    ('QryBorrowqS', 'SortName', '分类名称', 2, 260, 0, 1),
    ('QryBorrowqS', 'BookQty', '借书数', 3, 80, 0, 1),
    ('QryBorrowqS', 'BeQty', '已还数', 4, 80, 0, 1),
    ('QryBorrowqS', 'NotQty', '未还数', 5, 80, 0, 1);

-- QryBorrow: 借书查询 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrow', 'Code', '图书编号', 1, 100, 0, 1),
    ('QryBorrow', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryBorrow', 'CodeSet', '卷册号', 3, 50, 0, 1),
    ('QryBorrow', 'BookIsbn', 'ISBN号', 4, 120, 0, 1),
    ('QryBorrow', 'Rcode', '读者编号', 5, 80, 0, 1),
    ('QryBorrow', 'RName', '读者姓名', 6, 70, 0, 1),
    ('QryBorrow', 'Department', '部门', 7, 90, 0, 1),
    ('QryBorrow', 'State', '状态', 8, 45, 0, 1),
    ('QryBorrow', 'BorrowDate', '借书日期', 9, 80, 0, 1),
    ('QryBorrow', 'ReturnDate', '应还/还书日期', 10, 90, 0, 1),
    ('QryBorrow', 'RenewDate', '续借日期', 11, 80, 0, 1),
    ('QryBorrow', 'RenewTimes', '续借次数', 12, 60, 0, 1),
    ('QryBorrow', 'Operator', '操作员', 13, 70, 0, 1),
    ('QryBorrow', 'TelDay', '电话', 14, 100, 0, 1),
    ('QryBorrow', 'HandTel', '手机', 15, 100, 0, 1),
    ('QryBorrow', 'Id', '内部编号', 16, 50, 1, 0),
    ('QryBorrow', 'ExceedDay', '逾期天数', 17, 60, 0, 0),
    ('QryBorrow', 'ExceedFund', '罚款金额', 18, 70, 0, 0),
    ('QryBorrow', 'IsPay', '已缴罚款', 19, 60, 0, 0),
    ('QryBorrow', 'Publisher', '出版社', 20, 120, 0, 0),
    ('QryBorrow', 'Writer', '作者', 21, 80, 0, 0),
    ('QryBorrow', 'Sortcode', '分类号', 22, 70, 0, 0),
    ('QryBorrow', 'BookPrice', '价格', 23, 60, 0, 0),
    ('QryBorrow', 'RSortcode', '读者类别', 24, 70, 0, 0);

-- QryBorrow1: 期刊借书查询 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrow1', 'Code', '期刊编号', 1, 100, 0, 1),
    ('QryBorrow1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryBorrow1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryBorrow1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryBorrow1', 'BookIsbn', 'ISSN号', 5, 100, 0, 1),
    ('QryBorrow1', 'Rcode', '读者编号', 6, 80, 0, 1),
    ('QryBorrow1', 'RName', '读者姓名', 7, 70, 0, 1),
    ('QryBorrow1', 'Department', '部门', 8, 90, 0, 1),
    ('QryBorrow1', 'State', '状态', 9, 45, 0, 1),
    ('QryBorrow1', 'BorrowDate', '借书日期', 10, 80, 0, 1),
    ('QryBorrow1', 'ReturnDate', '应还/还书日期', 11, 90, 0, 1),
    ('QryBorrow1', 'Operator', '操作员', 12, 70, 0, 1),
    ('QryBorrow1', 'TelDay', '电话', 13, 100, 0, 1),
    ('QryBorrow1', 'HandTel', '手机', 14, 100, 0, 1),
    ('QryBorrow1', 'Id', '内部编号', 15, 50, 1, 0),
    ('QryBorrow1', 'ExceedDay', '逾期天数', 16, 60, 0, 0),
    ('QryBorrow1', 'ExceedFund', '罚款金额', 17, 70, 0, 0),
    ('QryBorrow1', 'IsPay', '已缴罚款', 18, 60, 0, 0),
    ('QryBorrow1', 'CodeSet', '卷册号', 19, 50, 0, 0),
    ('QryBorrow1', 'Writer', '编辑部', 20, 100, 0, 0),
    ('QryBorrow1', 'Publisher', '出版社', 21, 120, 0, 0),
    ('QryBorrow1', 'Sortcode', '分类号', 22, 70, 0, 0),
    ('QryBorrow1', 'BookPrice', '价格', 23, 60, 0, 0),
    ('QryBorrow1', 'ZPeriodNo', '总期号', 24, 60, 0, 0),
    ('QryBorrow1', 'PeriodSt', '缺期', 25, 60, 0, 0),
    ('QryBorrow1', 'RSortcode', '读者类别', 26, 70, 0, 0);

-- QryLent: 还书及罚款查询 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryLent', 'Code', '图书编号', 1, 100, 0, 1),
    ('QryLent', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryLent', 'BookIsbn', 'ISBN号', 3, 120, 0, 1),
    ('QryLent', 'Rcode', '读者编号', 4, 80, 0, 1),
    ('QryLent', 'RName', '读者姓名', 5, 70, 0, 1),
    ('QryLent', 'Department', '部门', 6, 90, 0, 1),
    ('QryLent', 'BorrowDate', '借书日期', 7, 80, 0, 1),
    ('QryLent', 'ReturnDate', '还书日期', 8, 90, 0, 1),
    ('QryLent', 'RenewTimes', '续借次数', 9, 60, 0, 1),
    ('QryLent', 'ExceedDay', '逾期天数', 10, 60, 0, 1),
    ('QryLent', 'ExceedFund', '罚款金额', 11, 70, 0, 1),
    ('QryLent', 'IsPay', '已缴罚款', 12, 60, 0, 1),
    ('QryLent', 'Operator', '操作员', 13, 70, 0, 1),
    ('QryLent', 'Id', '内部编号', 14, 50, 1, 0),
    ('QryLent', 'State', '状态', 15, 45, 0, 0),
    ('QryLent', 'RenewDate', '续借日期', 16, 80, 0, 0),
    ('QryLent', 'CodeSet', '卷册号', 17, 50, 0, 0),
    ('QryLent', 'Publisher', '出版社', 18, 120, 0, 0),
    ('QryLent', 'Writer', '作者', 19, 80, 0, 0),
    ('QryLent', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryLent', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryLent', 'RSortcode', '读者类别', 22, 70, 0, 0),
    ('QryLent', 'TelDay', '电话', 23, 100, 0, 0),
    ('QryLent', 'HandTel', '手机', 24, 100, 0, 0);

-- QryLent1: 期刊还书及罚款查询 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryLent1', 'Code', '期刊编号', 1, 100, 0, 1),
    ('QryLent1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryLent1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryLent1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryLent1', 'Rcode', '读者编号', 5, 80, 0, 1),
    ('QryLent1', 'RName', '读者姓名', 6, 70, 0, 1),
    ('QryLent1', 'Department', '部门', 7, 90, 0, 1),
    ('QryLent1', 'BorrowDate', '借书日期', 8, 80, 0, 1),
    ('QryLent1', 'ReturnDate', '还书日期', 9, 90, 0, 1),
    ('QryLent1', 'ExceedDay', '逾期天数', 10, 60, 0, 1),
    ('QryLent1', 'ExceedFund', '罚款金额', 11, 70, 0, 1),
    ('QryLent1', 'IsPay', '已缴罚款', 12, 60, 0, 1),
    ('QryLent1', 'Operator', '操作员', 13, 70, 0, 1),
    ('QryLent1', 'Id', '内部编号', 14, 50, 1, 0),
    ('QryLent1', 'State', '状态', 15, 45, 0, 0),
    ('QryLent1', 'CodeSet', '卷册号', 16, 50, 0, 0),
    ('QryLent1', 'BookIsbn', 'ISSN号', 17, 100, 0, 0),
    ('QryLent1', 'Writer', '编辑部', 18, 100, 0, 0),
    ('QryLent1', 'Publisher', '出版社', 19, 120, 0, 0),
    ('QryLent1', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryLent1', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryLent1', 'ZPeriodNo', '总期号', 22, 60, 0, 0),
    ('QryLent1', 'PeriodSt', '缺期', 23, 60, 0, 0),
    ('QryLent1', 'RSortcode', '读者类别', 24, 70, 0, 0),
    ('QryLent1', 'TelDay', '电话', 25, 100, 0, 0),
    ('QryLent1', 'HandTel', '手机', 26, 100, 0, 0);

-- QryBorrowList: 逾期列表 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowList', 'Code', '图书编号', 1, 100, 0, 1),
    ('QryBorrowList', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryBorrowList', 'BookIsbn', 'ISBN号', 3, 120, 0, 1),
    ('QryBorrowList', 'Rcode', '读者编号', 4, 80, 0, 1),
    ('QryBorrowList', 'RName', '读者姓名', 5, 70, 0, 1),
    ('QryBorrowList', 'Department', '部门', 6, 90, 0, 1),
    ('QryBorrowList', 'TelDay', '电话', 7, 100, 0, 1),
    ('QryBorrowList', 'HandTel', '手机', 8, 100, 0, 1),
    ('QryBorrowList', 'BorrowDate', '借书日期', 9, 80, 0, 1),
    ('QryBorrowList', 'ReturnDate', '应还日期', 10, 90, 0, 1),
    ('QryBorrowList', 'RenewTimes', '续借次数', 11, 60, 0, 1),
    ('QryBorrowList', 'Operator', '操作员', 12, 70, 0, 1),
    ('QryBorrowList', 'Id', '内部编号', 13, 50, 1, 0),
    ('QryBorrowList', 'State', '状态', 14, 45, 0, 0),
    ('QryBorrowList', 'RenewDate', '续借日期', 15, 80, 0, 0),
    ('QryBorrowList', 'ExceedDay', '逾期天数', 16, 60, 0, 0),
    ('QryBorrowList', 'ExceedFund', '罚款金额', 17, 70, 0, 0),
    ('QryBorrowList', 'IsPay', '已缴罚款', 18, 60, 0, 0),
    ('QryBorrowList', 'CodeSet', '卷册号', 19, 50, 0, 0),
    ('QryBorrowList', 'Publisher', '出版社', 20, 120, 0, 0),
    ('QryBorrowList', 'Writer', '作者', 21, 80, 0, 0),
    ('QryBorrowList', 'Sortcode', '分类号', 22, 70, 0, 0),
    ('QryBorrowList', 'BookPrice', '价格', 23, 60, 0, 0),
    ('QryBorrowList', 'RSortcode', '读者类别', 24, 70, 0, 0);

-- QryBorrowList1: 期刊逾期列表 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowList1', 'Code', '期刊编号', 1, 100, 0, 1),
    ('QryBorrowList1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryBorrowList1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryBorrowList1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryBorrowList1', 'Rcode', '读者编号', 5, 80, 0, 1),
    ('QryBorrowList1', 'RName', '读者姓名', 6, 70, 0, 1),
    ('QryBorrowList1', 'Department', '部门', 7, 90, 0, 1),
    ('QryBorrowList1', 'TelDay', '电话', 8, 100, 0, 1),
    ('QryBorrowList1', 'HandTel', '手机', 9, 100, 0, 1),
    ('QryBorrowList1', 'BorrowDate', '借书日期', 10, 80, 0, 1),
    ('QryBorrowList1', 'ReturnDate', '应还日期', 11, 90, 0, 1),
    ('QryBorrowList1', 'Operator', '操作员', 12, 70, 0, 1),
    ('QryBorrowList1', 'Id', '内部编号', 13, 50, 1, 0),
    ('QryBorrowList1', 'State', '状态', 14, 45, 0, 0),
    ('QryBorrowList1', 'ExceedDay', '逾期天数', 15, 60, 0, 0),
    ('QryBorrowList1', 'ExceedFund', '罚款金额', 16, 70, 0, 0),
    ('QryBorrowList1', 'IsPay', '已缴罚款', 17, 60, 0, 0),
    ('QryBorrowList1', 'CodeSet', '卷册号', 18, 50, 0, 0),
    ('QryBorrowList1', 'BookIsbn', 'ISSN号', 19, 100, 0, 0),
    ('QryBorrowList1', 'Writer', '编辑部', 20, 100, 0, 0),
    ('QryBorrowList1', 'Publisher', '出版社', 21, 120, 0, 0),
    ('QryBorrowList1', 'Sortcode', '分类号', 22, 70, 0, 0),
    ('QryBorrowList1', 'BookPrice', '价格', 23, 60, 0, 0),
    ('QryBorrowList1', 'ZPeriodNo', '总期号', 24, 60, 0, 0),
    ('QryBorrowList1', 'PeriodSt', '缺期', 25, 60, 0, 0),
    ('QryBorrowList1', 'RSortcode', '读者类别', 26, 70, 0, 0);

-- QryOperator: 操作员查询 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryOperator', 'Operator', '操作员', 1, 70, 0, 1),
    ('QryOperator', 'Code', '图书编号', 2, 100, 0, 1),
    ('QryOperator', 'BName', '中文名称', 3, 160, 0, 1),
    ('QryOperator', 'Rcode', '读者编号', 4, 80, 0, 1),
    ('QryOperator', 'RName', '读者姓名', 5, 70, 0, 1),
    ('QryOperator', 'State', '状态', 6, 45, 0, 1),
    ('QryOperator', 'BorrowDate', '借书日期', 7, 80, 0, 1),
    ('QryOperator', 'ReturnDate', '应还/还书日期', 8, 90, 0, 1),
    ('QryOperator', 'RenewTimes', '续借次数', 9, 60, 0, 1),
    ('QryOperator', 'ExceedFund', '罚款金额', 10, 70, 0, 1),
    ('QryOperator', 'IsPay', '已缴罚款', 11, 60, 0, 1),
    ('QryOperator', 'Id', '内部编号', 12, 50, 1, 0),
    ('QryOperator', 'RenewDate', '续借日期', 13, 80, 0, 0),
    ('QryOperator', 'ExceedDay', '逾期天数', 14, 60, 0, 0),
    ('QryOperator', 'CodeSet', '卷册号', 15, 50, 0, 0),
    ('QryOperator', 'BookIsbn', 'ISBN号', 16, 120, 0, 0),
    ('QryOperator', 'Publisher', '出版社', 17, 120, 0, 0),
    ('QryOperator', 'Writer', '作者', 18, 80, 0, 0),
    ('QryOperator', 'Sortcode', '分类号', 19, 70, 0, 0),
    ('QryOperator', 'BookPrice', '价格', 20, 60, 0, 0),
    ('QryOperator', 'RSortcode', '读者类别', 21, 70, 0, 0),
    ('QryOperator', 'Department', '部门', 22, 90, 0, 0),
    ('QryOperator', 'TelDay', '电话', 23, 100, 0, 0),
    ('QryOperator', 'HandTel', '手机', 24, 100, 0, 0);

-- QryOperator1: 期刊操作员查询 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryOperator1', 'Operator', '操作员', 1, 70, 0, 1),
    ('QryOperator1', 'Code', '期刊编号', 2, 100, 0, 1),
    ('QryOperator1', 'BName', '期刊名称', 3, 160, 0, 1),
    ('QryOperator1', 'Orderyear', '年度', 4, 50, 0, 1),
    ('QryOperator1', 'PeriodNo', '期号', 5, 50, 0, 1),
    ('QryOperator1', 'Rcode', '读者编号', 6, 80, 0, 1),
    ('QryOperator1', 'RName', '读者姓名', 7, 70, 0, 1),
    ('QryOperator1', 'State', '状态', 8, 45, 0, 1),
    ('QryOperator1', 'BorrowDate', '借书日期', 9, 80, 0, 1),
    ('QryOperator1', 'ReturnDate', '应还/还书日期', 10, 90, 0, 1),
    ('QryOperator1', 'ExceedFund', '罚款金额', 11, 70, 0, 1),
    ('QryOperator1', 'IsPay', '已缴罚款', 12, 60, 0, 1),
    ('QryOperator1', 'Id', '内部编号', 13, 50, 1, 0),
    ('QryOperator1', 'ExceedDay', '逾期天数', 14, 60, 0, 0),
    ('QryOperator1', 'CodeSet', '卷册号', 15, 50, 0, 0),
    ('QryOperator1', 'BookIsbn', 'ISSN号', 16, 100, 0, 0),
    ('QryOperator1', 'Writer', '编辑部', 17, 100, 0, 0),
    ('QryOperator1', 'Publisher', '出版社', 18, 120, 0, 0),
    ('QryOperator1', 'Sortcode', '分类号', 19, 70, 0, 0),
    ('QryOperator1', 'BookPrice', '价格', 20, 60, 0, 0),
    ('QryOperator1', 'ZPeriodNo', '总期号', 21, 60, 0, 0),
    ('QryOperator1', 'PeriodSt', '缺期', 22, 60, 0, 0),
    ('QryOperator1', 'RSortcode', '读者类别', 23, 70, 0, 0),
    ('QryOperator1', 'Department', '部门', 24, 90, 0, 0),
    ('QryOperator1', 'TelDay', '电话', 25, 100, 0, 0),
    ('QryOperator1', 'HandTel', '手机', 26, 100, 0, 0);

-- QryDayBorrow: 每日借书 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayBorrow', 'Code', '图书编号', 1, 100, 0, 1),
    ('QryDayBorrow', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryDayBorrow', 'BookIsbn', 'ISBN号', 3, 120, 0, 1),
    ('QryDayBorrow', 'Rcode', '读者编号', 4, 80, 0, 1),
    ('QryDayBorrow', 'RName', '读者姓名', 5, 70, 0, 1),
    ('QryDayBorrow', 'Department', '部门', 6, 90, 0, 1),
    ('QryDayBorrow', 'State', '状态', 7, 45, 0, 1),
    ('QryDayBorrow', 'BorrowDate', '借书日期', 8, 80, 0, 1),
    ('QryDayBorrow', 'ReturnDate', '应还日期', 9, 90, 0, 1),
    ('QryDayBorrow', 'Operator', '操作员', 10, 70, 0, 1),
    ('QryDayBorrow', 'Id', '内部编号', 11, 50, 1, 0),
    ('QryDayBorrow', 'RenewDate', '续借日期', 12, 80, 0, 0),
    ('QryDayBorrow', 'RenewTimes', '续借次数', 13, 60, 0, 0),
    ('QryDayBorrow', 'ExceedDay', '逾期天数', 14, 60, 0, 0),
    ('QryDayBorrow', 'ExceedFund', '罚款金额', 15, 70, 0, 0),
    ('QryDayBorrow', 'IsPay', '已缴罚款', 16, 60, 0, 0),
    ('QryDayBorrow', 'CodeSet', '卷册号', 17, 50, 0, 0),
    ('QryDayBorrow', 'Publisher', '出版社', 18, 120, 0, 0),
    ('QryDayBorrow', 'Writer', '作者', 19, 80, 0, 0),
    ('QryDayBorrow', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryDayBorrow', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryDayBorrow', 'RSortcode', '读者类别', 22, 70, 0, 0),
    ('QryDayBorrow', 'TelDay', '电话', 23, 100, 0, 0),
    ('QryDayBorrow', 'HandTel', '手机', 24, 100, 0, 0);

-- QryDayBorrow1: 每日借刊 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayBorrow1', 'Code', '期刊编号', 1, 100, 0, 1),
    ('QryDayBorrow1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryDayBorrow1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryDayBorrow1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryDayBorrow1', 'Rcode', '读者编号', 5, 80, 0, 1),
    ('QryDayBorrow1', 'RName', '读者姓名', 6, 70, 0, 1),
    ('QryDayBorrow1', 'Department', '部门', 7, 90, 0, 1),
    ('QryDayBorrow1', 'State', '状态', 8, 45, 0, 1),
    ('QryDayBorrow1', 'BorrowDate', '借书日期', 9, 80, 0, 1),
    ('QryDayBorrow1', 'ReturnDate', '应还日期', 10, 90, 0, 1),
    ('QryDayBorrow1', 'Operator', '操作员', 11, 70, 0, 1),
    ('QryDayBorrow1', 'Id', '内部编号', 12, 50, 1, 0),
    ('QryDayBorrow1', 'ExceedDay', '逾期天数', 13, 60, 0, 0),
    ('QryDayBorrow1', 'ExceedFund', '罚款金额', 14, 70, 0, 0),
    ('QryDayBorrow1', 'IsPay', '已缴罚款', 15, 60, 0, 0),
    ('QryDayBorrow1', 'CodeSet', '卷册号', 16, 50, 0, 0),
    ('QryDayBorrow1', 'BookIsbn', 'ISSN号', 17, 100, 0, 0),
    ('QryDayBorrow1', 'Writer', '编辑部', 18, 100, 0, 0),
    ('QryDayBorrow1', 'Publisher', '出版社', 19, 120, 0, 0),
    ('QryDayBorrow1', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryDayBorrow1', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryDayBorrow1', 'ZPeriodNo', '总期号', 22, 60, 0, 0),
    ('QryDayBorrow1', 'PeriodSt', '缺期', 23, 60, 0, 0),
    ('QryDayBorrow1', 'RSortcode', '读者类别', 24, 70, 0, 0),
    ('QryDayBorrow1', 'TelDay', '电话', 25, 100, 0, 0),
    ('QryDayBorrow1', 'HandTel', '手机', 26, 100, 0, 0);

-- QryDayLent: 每日还书 (QryBorrow)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayLent', 'Code', '图书编号', 1, 100, 0, 1),
    ('QryDayLent', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryDayLent', 'BookIsbn', 'ISBN号', 3, 120, 0, 1),
    ('QryDayLent', 'Rcode', '读者编号', 4, 80, 0, 1),
    ('QryDayLent', 'RName', '读者姓名', 5, 70, 0, 1),
    ('QryDayLent', 'Department', '部门', 6, 90, 0, 1),
    ('QryDayLent', 'BorrowDate', '借书日期', 7, 80, 0, 1),
    ('QryDayLent', 'ReturnDate', '还书日期', 8, 90, 0, 1),
    ('QryDayLent', 'ExceedDay', '逾期天数', 9, 60, 0, 1),
    ('QryDayLent', 'ExceedFund', '罚款金额', 10, 70, 0, 1),
    ('QryDayLent', 'IsPay', '已缴罚款', 11, 60, 0, 1),
    ('QryDayLent', 'Operator', '操作员', 12, 70, 0, 1),
    ('QryDayLent', 'Id', '内部编号', 13, 50, 1, 0),
    ('QryDayLent', 'State', '状态', 14, 45, 0, 0),
    ('QryDayLent', 'RenewDate', '续借日期', 15, 80, 0, 0),
    ('QryDayLent', 'RenewTimes', '续借次数', 16, 60, 0, 0),
    ('QryDayLent', 'CodeSet', '卷册号', 17, 50, 0, 0),
    ('QryDayLent', 'Publisher', '出版社', 18, 120, 0, 0),
    ('QryDayLent', 'Writer', '作者', 19, 80, 0, 0),
    ('QryDayLent', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryDayLent', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryDayLent', 'RSortcode', '读者类别', 22, 70, 0, 0),
    ('QryDayLent', 'TelDay', '电话', 23, 100, 0, 0),
    ('QryDayLent', 'HandTel', '手机', 24, 100, 0, 0);

-- QryDayLent1: 每日还刊 (QryBorrow1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayLent1', 'Code', '期刊编号', 1, 100, 0, 1),
    ('QryDayLent1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryDayLent1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryDayLent1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryDayLent1', 'Rcode', '读者编号', 5, 80, 0, 1),
    ('QryDayLent1', 'RName', '读者姓名', 6, 70, 0, 1),
    ('QryDayLent1', 'Department', '部门', 7, 90, 0, 1),
    ('QryDayLent1', 'BorrowDate', '借书日期', 8, 80, 0, 1),
    ('QryDayLent1', 'ReturnDate', '还书日期', 9, 90, 0, 1),
    ('QryDayLent1', 'ExceedDay', '逾期天数', 10, 60, 0, 1),
    ('QryDayLent1', 'ExceedFund', '罚款金额', 11, 70, 0, 1),
    ('QryDayLent1', 'IsPay', '已缴罚款', 12, 60, 0, 1),
    ('QryDayLent1', 'Operator', '操作员', 13, 70, 0, 1),
    ('QryDayLent1', 'Id', '内部编号', 14, 50, 1, 0),
    ('QryDayLent1', 'State', '状态', 15, 45, 0, 0),
    ('QryDayLent1', 'CodeSet', '卷册号', 16, 50, 0, 0),
    ('QryDayLent1', 'BookIsbn', 'ISSN号', 17, 100, 0, 0),
    ('QryDayLent1', 'Writer', '编辑部', 18, 100, 0, 0),
    ('QryDayLent1', 'Publisher', '出版社', 19, 120, 0, 0),
    ('QryDayLent1', 'Sortcode', '分类号', 20, 70, 0, 0),
    ('QryDayLent1', 'BookPrice', '价格', 21, 60, 0, 0),
    ('QryDayLent1', 'ZPeriodNo', '总期号', 22, 60, 0, 0),
    ('QryDayLent1', 'PeriodSt', '缺期', 23, 60, 0, 0),
    ('QryDayLent1', 'RSortcode', '读者类别', 24, 70, 0, 0),
    ('QryDayLent1', 'TelDay', '电话', 25, 100, 0, 0),
    ('QryDayLent1', 'HandTel', '手机', 26, 100, 0, 0);

-- QryDayIn: 每日进书 (Bookinfo)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayIn', 'Code', '图书编号', 1, 100, 1, 1),
    ('QryDayIn', 'Name', '中文名称', 2, 180, 0, 1),
    ('QryDayIn', 'CodeSet', '卷册号', 3, 50, 0, 1),
    ('QryDayIn', 'YName', '原文名称', 4, 120, 0, 1),
    ('QryDayIn', 'Scode', '索书号', 5, 90, 0, 1),
    ('QryDayIn', 'SortCode', '分类号', 6, 70, 0, 1),
    ('QryDayIn', 'SortNum', '书次号', 7, 50, 0, 1),
    ('QryDayIn', 'BookIsbn', 'ISBN号', 8, 120, 0, 1),
    ('QryDayIn', 'Publisher', '出版社', 9, 140, 0, 1),
    ('QryDayIn', 'Writer', '作者', 10, 90, 0, 1),
    ('QryDayIn', 'Translator', '译者', 11, 70, 0, 1),
    ('QryDayIn', 'PubDate', '出版日期', 12, 70, 0, 1),
    ('QryDayIn', 'PubNum', '版次', 13, 50, 0, 1),
    ('QryDayIn', 'BookPrice', '价格', 14, 60, 0, 1),
    ('QryDayIn', 'AvePrice', '成本价', 15, 60, 0, 1),
    ('QryDayIn', 'BookPage', '页码', 16, 50, 0, 1),
    ('QryDayIn', 'language', '语言', 17, 50, 0, 1),
    ('QryDayIn', 'Print', '印刷', 18, 50, 0, 1),
    ('QryDayIn', 'Size', '尺寸', 19, 50, 0, 1),
    ('QryDayIn', 'Grade', '等级', 20, 50, 0, 1),
    ('QryDayIn', 'Attach', '附件', 21, 60, 0, 1),
    ('QryDayIn', 'BookPosi', '架位', 22, 80, 0, 1),
    ('QryDayIn', 'Supplier', '供应商', 23, 120, 0, 1),
    ('QryDayIn', 'RegDate', '登记日期', 24, 80, 0, 1),
    ('QryDayIn', 'IsLimit', '限制外借', 25, 60, 0, 1),
    ('QryDayIn', 'IsOut', '借阅状况', 26, 60, 0, 1),
    ('QryDayIn', 'Borrowman', '借书人', 27, 70, 0, 1),
    ('QryDayIn', 'BorrowDate', '最后借出', 28, 80, 0, 1),
    ('QryDayIn', 'Times', '借阅次数', 29, 60, 0, 1),
    ('QryDayIn', 'Remarks', '内容简介', 30, 200, 0, 1),
    ('QryDayIn', 'Remarks1', '摘要', 31, 200, 0, 1),
    ('QryDayIn', 'Py', '拼音码', 32, 60, 0, 0),
    ('QryDayIn', 'Wb', '五笔码', 33, 60, 0, 0),
    ('QryDayIn', 'Wbh', '笔画码', 34, 60, 0, 0),
    ('QryDayIn', 'Id', '内部编号', 35, 50, 0, 0);

-- QryDayIn1: 每日进刊 (Magzinfo)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayIn1', 'Code', '期刊编号', 1, 100, 1, 1),
    ('QryDayIn1', 'Name', '期刊名称', 2, 160, 0, 1),
    ('QryDayIn1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryDayIn1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryDayIn1', 'ZPeriodNo', '总期号', 5, 60, 0, 1),
    ('QryDayIn1', 'PeriodSt', '缺期', 6, 60, 0, 1),
    ('QryDayIn1', 'IsNew', '现刊', 7, 40, 0, 1),
    ('QryDayIn1', 'CodeSet', '卷册号', 8, 50, 0, 1),
    ('QryDayIn1', 'Scode', '索刊号', 9, 90, 0, 1),
    ('QryDayIn1', 'SortCode', '分类号', 10, 70, 0, 1),
    ('QryDayIn1', 'SortNum', '书次号', 11, 50, 0, 1),
    ('QryDayIn1', 'BookIsbn', 'ISSN号', 12, 100, 0, 1),
    ('QryDayIn1', 'PubNo', '统一刊号', 13, 90, 0, 1),
    ('QryDayIn1', 'PostNo', '邮发代号', 14, 70, 0, 1),
    ('QryDayIn1', 'Pubfreq', '出版周期', 15, 60, 0, 1),
    ('QryDayIn1', 'Publisher', '出版社', 16, 120, 0, 1),
    ('QryDayIn1', 'Writer', '编辑部', 17, 100, 0, 1),
    ('QryDayIn1', 'PubDate', '出版日期', 18, 80, 0, 1),
    ('QryDayIn1', 'BookPrice', '价格', 19, 60, 0, 1),
    ('QryDayIn1', 'AvePrice', '成本价', 20, 60, 0, 1),
    ('QryDayIn1', 'BookPage', '页码', 21, 50, 0, 1),
    ('QryDayIn1', 'language', '语言', 22, 50, 0, 1),
    ('QryDayIn1', 'Print', '印刷', 23, 50, 0, 1),
    ('QryDayIn1', 'Size', '尺寸', 24, 50, 0, 1),
    ('QryDayIn1', 'Grade', '等级', 25, 50, 0, 1),
    ('QryDayIn1', 'Attach', '附件', 26, 60, 0, 1),
    ('QryDayIn1', 'BookPosi', '架位', 27, 80, 0, 1),
    ('QryDayIn1', 'Supplier', '供应商', 28, 120, 0, 1),
    ('QryDayIn1', 'RegDate', '登记日期', 29, 80, 0, 1),
    ('QryDayIn1', 'IsLimit', '限制外借', 30, 60, 0, 1),
    ('QryDayIn1', 'IsOut', '借阅状况', 31, 60, 0, 1),
    ('QryDayIn1', 'Borrowman', '借书人', 32, 70, 0, 1),
    ('QryDayIn1', 'BorrowDate', '最后借出', 33, 80, 0, 1),
    ('QryDayIn1', 'Times', '借阅次数', 34, 60, 0, 1),
    ('QryDayIn1', 'Remarks', '目录', 35, 200, 0, 1),
    ('QryDayIn1', 'Py', '拼音码', 36, 60, 0, 0),
    ('QryDayIn1', 'Wb', '五笔码', 37, 60, 0, 0),
    ('QryDayIn1', 'Wbh', '笔画码', 38, 60, 0, 0),
    ('QryDayIn1', 'Id', '内部编号', 39, 50, 0, 0);

-- QryDayReject: 每日报损 (QryReject)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayReject', 'Code', '图书编号', 1, 100, 1, 1),
    ('QryDayReject', 'BName', '中文名称', 2, 160, 0, 1),
    ('QryDayReject', 'CodeSet', '卷册号', 3, 50, 0, 1),
    ('QryDayReject', 'YName', '原文名称', 4, 120, 0, 1),
    ('QryDayReject', 'BookIsbn', 'ISBN号', 5, 120, 0, 1),
    ('QryDayReject', 'Publisher', '出版社', 6, 130, 0, 1),
    ('QryDayReject', 'Writer', '作者', 7, 80, 0, 1),
    ('QryDayReject', 'Translator', '译者', 8, 70, 0, 0),
    ('QryDayReject', 'Sortcode', '分类号', 9, 70, 0, 1),
    ('QryDayReject', 'BookPrice', '价格', 10, 60, 0, 0),
    ('QryDayReject', 'RCode', '读者编号', 11, 80, 0, 1),
    ('QryDayReject', 'RName', '读者姓名', 12, 70, 0, 1),
    ('QryDayReject', 'RSortcode', '读者类别', 13, 70, 0, 1),
    ('QryDayReject', 'RejectDate', '报废日期', 14, 80, 0, 1),
    ('QryDayReject', 'Finesum', '报废金额', 15, 70, 0, 1),
    ('QryDayReject', 'Remarks', '备注', 16, 160, 0, 1),
    ('QryDayReject', 'Id', '内部编号', 17, 50, 0, 0);

-- QryDayReject1: 每日报损期刊 (QryReject1)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryDayReject1', 'Code', '期刊编号', 1, 100, 1, 1),
    ('QryDayReject1', 'BName', '期刊名称', 2, 160, 0, 1),
    ('QryDayReject1', 'Orderyear', '年度', 3, 50, 0, 1),
    ('QryDayReject1', 'PeriodNo', '期号', 4, 50, 0, 1),
    ('QryDayReject1', 'ZPeriodNo', '总期号', 5, 60, 0, 1),
    ('QryDayReject1', 'BookIsbn', 'ISSN号', 6, 100, 0, 1),
    ('QryDayReject1', 'Publisher', '出版社', 7, 120, 0, 1),
    ('QryDayReject1', 'Writer', '编辑部', 8, 100, 0, 1),
    ('QryDayReject1', 'Sortcode', '分类号', 9, 70, 0, 1),
    ('QryDayReject1', 'BookPrice', '价格', 10, 60, 0, 0),
    ('QryDayReject1', 'RCode', '读者编号', 11, 80, 0, 1),
    ('QryDayReject1', 'RName', '读者姓名', 12, 70, 0, 1),
    ('QryDayReject1', 'RSortcode', '读者类别', 13, 70, 0, 1),
    ('QryDayReject1', 'RejectDate', '报废日期', 14, 80, 0, 1),
    ('QryDayReject1', 'Finesum', '报废金额', 15, 70, 0, 1),
    ('QryDayReject1', 'Remarks', '备注', 16, 160, 0, 1),
    ('QryDayReject1', 'Id', '内部编号', 17, 50, 0, 0);

-- QryBorrowOrder: 读者排行榜 (图书)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowOrder', 'OrderId', '名次', 1, 45, 0, 1),
    ('QryBorrowOrder', 'Code', '读者编号', 2, 90, 1, 1),
    ('QryBorrowOrder', 'Name', '读者姓名', 3, 80, 0, 1),
    ('QryBorrowOrder', 'SortCode', '读者类别', 4, 70, 0, 1),
    ('QryBorrowOrder', 'BorrowQty', '借阅本数', 5, 70, 0, 1),
    ('QryBorrowOrder', 'BookQty', '未还本数', 6, 70, 0, 1),
    ('QryBorrowOrder', 'Overdue', '逾期次数', 7, 70, 0, 1),
    ('QryBorrowOrder', 'BorrowDate', '最后借书', 8, 80, 0, 1);

-- QryBorrowOrderq: 读者排行榜 (期刊)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowOrderq', 'OrderId', '名次', 1, 45, 0, 1),
    ('QryBorrowOrderq', 'Code', '读者编号', 2, 90, 1, 1),
    ('QryBorrowOrderq', 'Name', '读者姓名', 3, 80, 0, 1),
    ('QryBorrowOrderq', 'SortCode', '读者类别', 4, 70, 0, 1),
    ('QryBorrowOrderq', 'BorrowQty', '借阅本数', 5, 70, 0, 1),
    ('QryBorrowOrderq', 'BookQty1', '未还本数', 6, 70, 0, 1),
    ('QryBorrowOrderq', 'Overdue1', '逾期次数', 7, 70, 0, 1),
    ('QryBorrowOrderq', 'BorrowDate', '最后借书', 8, 80, 0, 1);

-- QryBorrowOrder1: 借书排行榜 (图书)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowOrder1', 'OrderId', '名次', 1, 45, 0, 1),
    ('QryBorrowOrder1', 'Code', '图书编号', 2, 100, 1, 1),
    ('QryBorrowOrder1', 'Name', '中文名称', 3, 180, 0, 1),
    ('QryBorrowOrder1', 'CodeSet', '卷册号', 4, 50, 0, 1),
    ('QryBorrowOrder1', 'BookIsbn', 'ISBN号', 5, 120, 0, 1),
    ('QryBorrowOrder1', 'YName', '原文名称', 6, 120, 0, 1),
    ('QryBorrowOrder1', 'SortCode', '分类号', 7, 70, 0, 1),
    ('QryBorrowOrder1', 'BorrowQty', '借阅次数', 8, 70, 0, 1),
    ('QryBorrowOrder1', 'Times', '累计借阅', 9, 70, 0, 1),
    ('QryBorrowOrder1', 'BorrowDate', '最后借出', 10, 80, 0, 1);

-- QryBorrowOrderq1: 借书排行榜 (期刊)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('QryBorrowOrderq1', 'OrderId', '名次', 1, 45, 0, 1),
    ('QryBorrowOrderq1', 'Code', '期刊编号', 2, 100, 1, 1),
    ('QryBorrowOrderq1', 'Name', '期刊名称', 3, 160, 0, 1),
    ('QryBorrowOrderq1', 'Orderyear', '年度', 4, 50, 0, 1),
    ('QryBorrowOrderq1', 'PeriodNo', '期号', 5, 50, 0, 1),
    ('QryBorrowOrderq1', 'ZPeriodNo', '总期号', 6, 60, 0, 1),
    ('QryBorrowOrderq1', 'PeriodSt', '缺期', 7, 60, 0, 1),
    ('QryBorrowOrderq1', 'BookIsbn', 'ISSN号', 8, 100, 0, 1),
    ('QryBorrowOrderq1', 'BorrowQty', '借阅次数', 9, 70, 0, 1),
    ('QryBorrowOrderq1', 'Times', '累计借阅', 10, 70, 0, 1),
    ('QryBorrowOrderq1', 'BorrowDate', '最后借出', 11, 80, 0, 1);

-- Borrowinfo: 借书 (图书借还窗口)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Borrowinfo', 'State', '状态', 1, 45, 0, 1),
    ('Borrowinfo', 'Code', '图书编号', 2, 100, 1, 1),
    ('Borrowinfo', 'Name', '中文名称', 3, 180, 0, 1),
    ('Borrowinfo', 'BorrowDate', '借书日期', 4, 80, 0, 1),
    ('Borrowinfo', 'ReturnDate', '应还日期', 5, 80, 0, 1),
    ('Borrowinfo', 'RenewTimes', '续借次数', 6, 60, 0, 1),
    ('Borrowinfo', 'BookPrice', '价格', 7, 60, 0, 1),
    ('Borrowinfo', 'Publisher', '出版社', 8, 130, 0, 1),
    ('Borrowinfo', 'SortCode', '分类号', 9, 70, 0, 1),
    ('Borrowinfo', 'RenewDate', '续借日期', 10, 80, 0, 0),
    ('Borrowinfo', 'Rcode', '读者编号', 11, 80, 0, 0);

-- Renewinfo: 续借 (图书借还窗口, also the hidden renewal mode of the magazine window)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Renewinfo', 'State', '状态', 1, 45, 0, 1),
    ('Renewinfo', 'Code', '图书编号', 2, 100, 1, 1),
    ('Renewinfo', 'Name', '中文名称', 3, 180, 0, 1),
    ('Renewinfo', 'BorrowDate', '借书日期', 4, 80, 0, 1),
    ('Renewinfo', 'RenewDate', '续借日期', 5, 80, 0, 1),
    ('Renewinfo', 'ReturnDate', '应还日期', 6, 80, 0, 1),
    ('Renewinfo', 'RenewTimes', '续借次数', 7, 60, 0, 1),
    ('Renewinfo', 'BookPrice', '价格', 8, 60, 0, 1),
    ('Renewinfo', 'Publisher', '出版社', 9, 130, 0, 1),
    ('Renewinfo', 'SortCode', '分类号', 10, 70, 0, 1),
    ('Renewinfo', 'ExceedDay', '逾期天数', 11, 60, 0, 0),
    ('Renewinfo', 'ExceedFund', '罚款金额', 12, 70, 0, 0),
    ('Renewinfo', 'Rcode', '读者编号', 13, 80, 0, 0);

-- Returninfo: 还书 (图书借还窗口)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Returninfo', 'State', '状态', 1, 45, 0, 1),
    ('Returninfo', 'Code', '图书编号', 2, 100, 1, 1),
    ('Returninfo', 'Name', '中文名称', 3, 180, 0, 1),
    ('Returninfo', 'BorrowDate', '借书日期', 4, 80, 0, 1),
    ('Returninfo', 'ReturnDate', '应还/还书日期', 5, 90, 0, 1),
    ('Returninfo', 'ExceedDay', '逾期天数', 6, 60, 0, 1),
    ('Returninfo', 'ExceedFund', '罚款金额', 7, 70, 0, 1),
    ('Returninfo', 'RenewTimes', '续借次数', 8, 60, 0, 1),
    ('Returninfo', 'BookPrice', '价格', 9, 60, 0, 1),
    ('Returninfo', 'Publisher', '出版社', 10, 130, 0, 1),
    ('Returninfo', 'SortCode', '分类号', 11, 70, 0, 1),
    ('Returninfo', 'RenewDate', '续借日期', 12, 80, 0, 0),
    ('Returninfo', 'Rcode', '读者编号', 13, 80, 0, 0);

-- Borrowinfo1: 借刊 (期刊借还窗口)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Borrowinfo1', 'State', '状态', 1, 45, 0, 1),
    ('Borrowinfo1', 'Code', '期刊编号', 2, 100, 1, 1),
    ('Borrowinfo1', 'Name', '期刊名称', 3, 160, 0, 1),
    ('Borrowinfo1', 'Orderyear', '年度', 4, 50, 0, 1),
    ('Borrowinfo1', 'PeriodNo', '期号', 5, 50, 0, 1),
    ('Borrowinfo1', 'ZPeriodNo', '总期号', 6, 60, 0, 1),
    ('Borrowinfo1', 'PeriodSt', '缺期', 7, 60, 0, 0),
    ('Borrowinfo1', 'BorrowDate', '借刊日期', 8, 80, 0, 1),
    ('Borrowinfo1', 'ReturnDate', '应还日期', 9, 80, 0, 1),
    ('Borrowinfo1', 'BookPrice', '价格', 10, 60, 0, 1),
    ('Borrowinfo1', 'Writer', '编辑部', 11, 100, 0, 1),
    ('Borrowinfo1', 'SortCode', '分类号', 12, 70, 0, 1),
    ('Borrowinfo1', 'Rcode', '读者编号', 13, 80, 0, 0);

-- Returninfo1: 还刊 (期刊借还窗口)
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Returninfo1', 'State', '状态', 1, 45, 0, 1),
    ('Returninfo1', 'Code', '期刊编号', 2, 100, 1, 1),
    ('Returninfo1', 'Name', '期刊名称', 3, 160, 0, 1),
    ('Returninfo1', 'Orderyear', '年度', 4, 50, 0, 1),
    ('Returninfo1', 'PeriodNo', '期号', 5, 50, 0, 1),
    ('Returninfo1', 'ZPeriodNo', '总期号', 6, 60, 0, 1),
    ('Returninfo1', 'PeriodSt', '缺期', 7, 60, 0, 0),
    ('Returninfo1', 'BorrowDate', '借刊日期', 8, 80, 0, 1),
    ('Returninfo1', 'ReturnDate', '应还/还刊日期', 9, 90, 0, 1),
    ('Returninfo1', 'ExceedDay', '逾期天数', 10, 60, 0, 1),
    ('Returninfo1', 'ExceedFund', '罚款金额', 11, 70, 0, 1),
    ('Returninfo1', 'BookPrice', '价格', 12, 60, 0, 1),
    ('Returninfo1', 'Writer', '编辑部', 13, 100, 0, 1),
    ('Returninfo1', 'SortCode', '分类号', 14, 70, 0, 1),
    ('Returninfo1', 'Rcode', '读者编号', 15, 80, 0, 0);

-- Booksupplier: 图书词库 代理商
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Booksupplier', 'Code', '代理商', 1, 260, 1, 1);

-- Bookattch: 图书词库 附件
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Bookattch', 'Code', '附件', 1, 160, 1, 1);

-- Bookposi: 图书词库 架位
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Bookposi', 'Code', '架位', 1, 160, 1, 1);

-- Bookgrade: 图书词库 分级
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Bookgrade', 'Code', '分级', 1, 160, 1, 1);

-- BookLang: 图书词库 语系
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookLang', 'Code', '语系', 1, 160, 1, 1);

-- BookPrint: 图书词库 印刷
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookPrint', 'Code', '印刷', 1, 160, 1, 1);

-- BookSize: 图书词库 尺寸
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookSize', 'Code', '尺寸', 1, 160, 1, 1);

-- Readerdept: 读者词库 部门
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('Readerdept', 'Code', '部门', 1, 160, 1, 1);

-- ReaderAddr: 读者词库 地址
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('ReaderAddr', 'Code', '地址', 1, 200, 1, 1);

-- BookRemark: 读者词库 备注
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('BookRemark', 'Code', '备注', 1, 200, 1, 1);

-- ReaderRemark: no window edits it yet, kept for completeness 备注
INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible) VALUES
    ('ReaderRemark', 'Code', '备注', 1, 200, 1, 1);

-- ---------------------------------------------------------------------------
-- Classification: the 22 basic classes of the Chinese library classification
-- Top-level keys are "00" followed by four digits, as the class editor forms them.
-- ---------------------------------------------------------------------------

INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES
    ('000001', 'A', '马克思主义、列宁主义、毛泽东思想、邓小平理论', '00'),
    ('000002', 'B', '哲学、宗教', '00'),
    ('000003', 'C', '社会科学总论', '00'),
    ('000004', 'D', '政治、法律', '00'),
    ('000005', 'E', '军事', '00'),
    ('000006', 'F', '经济', '00'),
    ('000007', 'G', '文化、科学、教育、体育', '00'),
    ('000008', 'H', '语言、文字', '00'),
    ('000009', 'I', '文学', '00'),
    ('000010', 'J', '艺术', '00'),
    ('000011', 'K', '历史、地理', '00'),
    ('000012', 'N', '自然科学总论', '00'),
    ('000013', 'O', '数理科学和化学', '00'),
    ('000014', 'P', '天文学、地球科学', '00'),
    ('000015', 'Q', '生物科学', '00'),
    ('000016', 'R', '医药、卫生', '00'),
    ('000017', 'S', '农业科学', '00'),
    ('000018', 'T', '工业技术', '00'),
    ('000019', 'U', '交通运输', '00'),
    ('000020', 'V', '航空、航天', '00'),
    ('000021', 'X', '环境科学、安全科学', '00'),
    ('000022', 'Z', '综合性图书', '00');

-- ---------------------------------------------------------------------------
-- Publishers with their ISBN prefix (hyphenated, as typed with an ISBN).
-- The input codes are those the program gives the name (Ime.DCT), so the
-- publisher list and picker find them by their initials.
-- ---------------------------------------------------------------------------

INSERT INTO BookPub (Code, Isbn, PY, WB, WBH) VALUES
    ('人民出版社', '7-01', 'rmcbs', 'wnbtp', 'pzzpn'),
    ('人民文学出版社', '7-02', 'rmwxcbs', 'wnyibtp', 'pznnzpn'),
    ('科学出版社', '7-03', 'kxcbs', 'tibtp', 'pnzpn'),
    ('高等教育出版社', '7-04', 'gdjycbs', 'ytfybtp', 'nphnzpn'),
    ('商务印书馆', '7-100', 'swysg', 'utqnq', 'nppzp'),
    ('中华书局', '7-101', 'zhsj', 'kwnn', 'spzz'),
    ('人民教育出版社', '7-107', 'rmjycbs', 'wnfybtp', 'pzhnzpn'),
    ('生活·读书·新知三联书店', '7-108', 'shdsxzslsd', 'tiynutdbny', 'pnnznphhzn'),
    ('机械工业出版社', '7-111', 'jxgycbs', 'ssaobtp', 'hhhszpn'),
    ('人民邮电出版社', '7-115', 'rmydcbs', 'wnmjbtp', 'pzsszpn'),
    ('电子工业出版社', '7-121', 'dzgycbs', 'jbaobtp', 'szhszpn'),
    ('北京大学出版社', '7-301', 'bjdxcbs', 'uydibtp', 'snhnzpn'),
    ('清华大学出版社', '7-302', 'qhdxcbs', 'iwdibtp', 'nphnzpn'),
    ('外语教学与研究出版社', '7-5600', 'wyjxyyjcbs', 'qyfigdpbtp', 'pnhnhhnzpn');

-- ---------------------------------------------------------------------------
-- Vocabularies
-- ---------------------------------------------------------------------------

INSERT INTO Booksupplier (Code) VALUES
    ('新华书店'),
    ('当当网'),
    ('京东图书'),
    ('出版社直供'),
    ('本地图书批发市场');

INSERT INTO Bookattch (Code) VALUES
    ('光盘'),
    ('附图'),
    ('磁带'),
    ('附册');

INSERT INTO Bookposi (Code) VALUES
    ('A区01架'),
    ('A区02架'),
    ('B区01架'),
    ('B区02架'),
    ('期刊架'),
    ('书库');

INSERT INTO Bookgrade (Code) VALUES
    ('普通'),
    ('参考'),
    ('珍藏');

INSERT INTO BookLang (Code) VALUES
    ('中文'),
    ('英文'),
    ('日文');

INSERT INTO BookPrint (Code) VALUES
    ('平装'),
    ('精装'),
    ('线装');

INSERT INTO BookSize (Code) VALUES
    ('16开'),
    ('32开'),
    ('大32开'),
    ('64开'),
    ('A4');

INSERT INTO Readerdept (Code) VALUES
    ('办公室'),
    ('教务处'),
    ('一年级'),
    ('二年级'),
    ('三年级'),
    ('社会读者');

INSERT INTO ReaderAddr (Code) VALUES
    ('本市'),
    ('本区'),
    ('校内宿舍'),
    ('外地');

INSERT INTO BookRemark (Code) VALUES
    ('押金已交'),
    ('临时读者'),
    ('毕业班');

INSERT INTO ReaderRemark (Code) VALUES
    ('押金已交'),
    ('临时读者'),
    ('毕业班');

-- ---------------------------------------------------------------------------
-- Reader categories: items at once, loan days, renewals and restriction,
-- for books and (the columns ending in 1) for magazines.
-- ---------------------------------------------------------------------------

INSERT INTO ReaderType (Code, CeQty, RenewTime, LimitDay, IsLimit, CeQty1, LimitDay1, IsLimit1) VALUES
    ('学生', 3, 1, 30, 1, 2, 7, 1),
    ('教师', 10, 2, 60, 0, 5, 14, 0),
    ('社会读者', 5, 1, 30, 1, 3, 7, 1);
