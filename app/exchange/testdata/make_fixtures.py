#!/usr/bin/python3
# Makes the workbooks of the exchange tests with a writer other than this program's (openpyxl,
# Debian's python3-openpyxl), then gives each the trait it stands for by editing its package:
# shared or inline strings, part names as absolute paths, formulas with cached results, extra
# sheets with a comment, a chart, a named style and a local name. Run once from this folder; the
# tests read the .xlsx files and need no Python.
import datetime
import re
import zipfile

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.styles import Font, NamedStyle, PatternFill

OWNER = ["OwnerRecord", "OwnerName", "Address", "City", "State", "ZipCode", "Phone", "Email"]
PEN = ["PenRecord", "PenID", "PenName", "OwnerRecord", "Capacity"]
ANIMAL = ["AnimalRecord", "AnimalID", "PenID", "OwnerRecord", "Sex", "Beef", "Holstein", "Implants", "Metric", "Age",
          "iDate", "iBW"]
PERIOD = ["PeriodRecord", "AnimalRecord", "PerDate", "PerBW"]


def herd(book, extras=False):
    """The sheets of the import, the same in every fixture."""
    if extras:
        notes = book.active
        notes.title = "Notes"
        notes["A1"] = "Keep this sheet"
        notes["B1"] = 1
        notes["B2"] = 2
        notes["B3"] = "=SUM(B1:B2)"
        notes["A1"].comment = Comment("A note of the user's", "User")
        highlight = NamedStyle(name="Highlight", font=Font(bold=True, color="FF0000"),
                               fill=PatternFill("solid", fgColor="FFFF00"))
        book.add_named_style(highlight)
        notes["A2"] = "styled"
        notes["A2"].style = "Highlight"
        notes.print_area = "A1:B3"
        animal = book.create_sheet("Animal")
    else:
        animal = book.active
        animal.title = "Animal"
    animal.append(ANIMAL)
    animal.append([1, "A-101", 8, 1, "S", True, False, True, True, 10.5, datetime.datetime(2010, 3, 5), 300.5])
    animal.append([2, "A-102", 8, 1, "H", False, False, False, True, 11, datetime.datetime(2010, 3, 5, 14, 30), 280.25])
    book.create_sheet("Period").append(PERIOD)
    book["Period"].append([1, 1, datetime.datetime(2010, 5, 1), 350])
    book.create_sheet("Feed").append(["FeedRecord", "DietRecord", "FeedName"])
    book.create_sheet("Diet").append(["DietRecord", "PenRecord", "iDate"])
    owner = book.create_sheet("Owner")
    owner.append(OWNER)
    owner.append([1, "Smith & Sons", "12 Main St\nSuite 4", "Ñuble", None, 12345])
    owner.append([2, "Jones"])
    pen = book.create_sheet("Pen")
    pen.append(PEN)
    pen.append([1, 8, "South", 1, 25])
    if extras:
        book.create_sheet("Result").append(["old", "results"])
        data = book.create_sheet("Chart data")
        for row in [["Pen", "Head"], ["North", 40], ["South", 25]]:
            data.append(row)
        chart = BarChart()
        chart.add_data(Reference(data, min_col=2, min_row=1, max_row=3), titles_from_data=True)
        chart.set_categories(Reference(data, min_col=1, min_row=2, max_row=3))
        data.add_chart(chart, "D2")
        book.active = 0
    return book


def rewrite(source, target, edit):
    """Copies a package, giving each part's text to edit(name, text) first."""
    with zipfile.ZipFile(source) as package:
        parts = [(info, package.read(info.filename)) for info in package.infolist()]
    added = []
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info, data in parts:
            text = edit(info.filename, data.decode("utf-8"), added)
            out.writestr(info.filename, text.encode("utf-8"))
        if hasattr(edit, "finish"):
            edit.finish(added)
        for name, text in added:
            out.writestr(name, text.encode("utf-8"))


INLINE = re.compile(r'<c r="([A-Z]+[0-9]+)"((?: s="[0-9]+")?) t="inlineStr"><is><t(?: xml:space="preserve")?>(.*?)</t></is></c>',
                    re.S)


def shared_strings(edit_more=None, absolute=False):
    """Inline strings become shared strings; targets relative unless `absolute`."""
    strings = []

    def edit(name, text, added):
        if name.startswith("xl/worksheets/sheet"):
            def share(m):
                strings.append(m.group(3))
                return '<c r="%s"%s t="s"><v>%d</v></c>' % (m.group(1), m.group(2), len(strings) - 1)
            text = INLINE.sub(share, text)
        if edit_more:
            text = edit_more(name, text)
        if name.endswith(".rels"):
            if absolute:
                text = re.sub(r'Target="(?!/|http)', 'Target="/xl/' if name == "xl/_rels/workbook.xml.rels" else 'Target="/', text)
            else:
                text = text.replace('Target="/xl/worksheets/', 'Target="worksheets/') if name == "xl/_rels/workbook.xml.rels" else text
        if name == "xl/_rels/workbook.xml.rels":
            target = "/xl/sharedStrings.xml" if absolute else "sharedStrings.xml"
            text = text.replace("</Relationships>",
                                '<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                                'sharedStrings" Target="%s" Id="rIdStrings"/></Relationships>' % target)
        if name == "[Content_Types].xml":
            text = text.replace("</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.'
                                'openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        return text

    def finish(added):
        added.append(("xl/sharedStrings.xml",
                      '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" '
                      'uniqueCount="%d">%s</sst>' % (len(strings), len(strings), "".join(
                          '<si><t xml:space="preserve">%s</t></si>' % s for s in strings))))
    edit.finish = finish
    return edit


def relative_only(name, text, added):
    if name == "xl/_rels/workbook.xml.rels":
        text = text.replace('Target="/xl/worksheets/', 'Target="worksheets/')
    return text


def cached_results(name, text):
    """Formula cells with the results a spreadsheet program caches, and an ISO date cell."""
    if name.endswith("sheet1.xml"):  # Animal
        text = text.replace('<c r="L2" t="n"><v>300.5</v></c>', '<c r="L2"><f>300+0.5</f><v>300.5</v></c>')
        text = text.replace('<c r="F2" t="b"><v>1</v></c>', '<c r="F2" t="b"><f>TRUE()</f><v>1</v></c>')
        text = re.sub(r'<c r="B3" t="s"><v>([0-9]+)</v></c>', '<c r="B3" t="str"><f>"A-"&amp;"102"</f><v>A-102</v></c>', text)
        assert "300+0.5" in text and "TRUE()" in text and "A-102" in text
    if name.endswith("sheet2.xml"):  # Period
        text = re.sub(r'<c r="C2" s="([0-9]+)" t="n"><v>[0-9.]+</v></c>', r'<c r="C2" s="\1" t="d"><v>2010-05-01T00:00:00</v></c>', text)
        assert 't="d"' in text
    if name.endswith("sheet6.xml"):  # Pen
        text = text.replace('<c r="E2" t="n"><v>25</v></c>', '<c r="E2"><f>20+5</f><v>25</v></c>')
        assert "<f>20+5</f>" in text
    return text


herd(openpyxl.Workbook()).save("openpyxl-native.tmp.xlsx")
herd(openpyxl.Workbook(), extras=True).save("openpyxl-extras.tmp.xlsx")
rewrite("openpyxl-native.tmp.xlsx", "plain.xlsx", shared_strings())
rewrite("openpyxl-native.tmp.xlsx", "inline.xlsx", relative_only)
rewrite("openpyxl-native.tmp.xlsx", "absolute.xlsx", shared_strings(absolute=True))
rewrite("openpyxl-native.tmp.xlsx", "formulas.xlsx", shared_strings(cached_results))
rewrite("openpyxl-extras.tmp.xlsx", "extras.xlsx", shared_strings())


# Hostile packages: a cell reference far outside any sheet, and a directory that claims a part
# of about 4 GB (the data is a few bytes).
def absurd_reference(name, text, added):
    text = relative_only(name, text, added)
    if name == "xl/worksheets/sheet5.xml":  # Owner
        text = text.replace('<c r="B2"', '<c r="XFDXFDXFD99999999999999"')
    return text


rewrite("plain.xlsx", "hostile-reference.xlsx", absurd_reference)
with zipfile.ZipFile("hostile-size.xlsx", "w", zipfile.ZIP_DEFLATED) as bomb:
    bomb.writestr("[Content_Types].xml", "<Types/>")
    bomb.writestr("xl/worksheets/sheet1.xml", "<worksheet/>")
data = bytearray(open("hostile-size.xlsx", "rb").read())
for signature, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    at = data.find(signature, data.find(b"xl/worksheets") - 60 if signature == b"PK\x03\x04" else 0)
    at = data.rfind(signature) if signature == b"PK\x01\x02" else at
    data[at + offset:at + offset + 4] = (0xFFFFFFF0).to_bytes(4, "little")
open("hostile-size.xlsx", "wb").write(bytes(data))
open("not-a-zip.xlsx", "w").write("Name,Weight\nA-101,300\n")


# Found by the fuzz target: a workbook part that ends inside a quoted attribute value, which the
# spreadsheet reader's XML parser reads past.
def open_attribute(name, text, added):
    text = relative_only(name, text, added)
    if name == "xl/workbook.xml":
        text = text[:text.index('activeTab="') + len('activeTab="0')]
    return text


rewrite("plain.xlsx", "hostile-open-attribute.xlsx", open_attribute)
