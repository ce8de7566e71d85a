"""Independent readers and writers for the office-layer tests (openpyxl, python-docx).

  office_check.py make-fixtures DIR   writes workbook.xlsx, document.docx and the checker's
                                      workbooks (checker-numbers.xlsx, checker-formulas.xlsx) into DIR
  office_check.py dump-xlsx FILE      prints the workbook as JSON
  office_check.py dump-docx FILE      prints the document's tables as JSON
"""
import json
import os
import re
import sys


def checker_value(text):
    """A row text of checker_rows.json as the number a user would type, or the text itself."""
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if re.fullmatch(r"-?\d+,\d+", text):
        return float(text.replace(",", "."))
    return text


def make_checker_fixtures(folder):
    """The checker's rows with numbers as number cells, and again with every value from column 3
    on as a formula (no cached values: LibreOffice computes them when it re-saves the file).
    Sheet 1 also holds marks a user left: a red bold commented cell that passes, a commented
    cell that fails and a commented cell the checker never tests."""
    import openpyxl
    from openpyxl.comments import Comment
    from openpyxl.styles import Font

    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "checker_rows.json"),
              encoding="utf-8") as f:
        sheets = json.load(f)["sheets"]
    for name, formulas in (("checker-numbers.xlsx", False), ("checker-formulas.xlsx", True)):
        wb = openpyxl.Workbook()
        wb.remove(wb.active)
        for sheet in sheets:
            ws = wb.create_sheet(sheet["title"])
            for r, row in enumerate(sheet["rows"], start=6):
                for c, text in enumerate(row, start=1):
                    if text == "":
                        continue
                    value = checker_value(text)
                    if formulas and c >= 3:
                        value = "=" + (repr(value) if not isinstance(value, str)
                                       else '"' + value.replace('"', '""') + '"')
                    ws.cell(row=r, column=c, value=value)
        first = wb.worksheets[0]
        first["C6"].font = Font(color="FFFF0000", bold=True)
        first["C6"].comment = Comment("проверить среду", "user")
        first["D7"].font = Font(color="FF00B050", italic=True)
        first["D7"].comment = Comment("уточнить", "user")
        first["A6"].font = Font(color="FFFF0000", bold=True)
        first["A6"].comment = Comment("позиция пользователя", "user")
        wb.save(os.path.join(folder, name))


def make_fixtures(folder):
    import openpyxl
    from openpyxl.comments import Comment
    from openpyxl.styles import Font, PatternFill
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Данные"
    ws["A1"] = "текст"
    ws["B1"] = 20
    ws["C1"] = 0.25
    ws["D1"] = -101.9
    ws["E1"] = 1e10
    ws["F1"] = 0.1 + 0.2
    ws["G1"] = "=0.1+0.2"
    ws["H1"] = "_x0041_"
    ws["A2"] = "крас"
    ws["A2"].font = Font(name="Arial", size=9, italic=True, color="FF00FF00")
    ws["A2"].comment = Comment("заметка пользователя", "user")
    ws["B2"] = "formula follows"
    ws["C2"] = "=B1*2"
    ws.merge_cells("A5:B6")
    ws["A5"] = "слито"
    ws["D3"] = "фон"
    ws["D3"].fill = PatternFill("solid", fgColor="FFFFFF00")
    from openpyxl.chart import BarChart, Reference
    chart = BarChart()
    chart.add_data(Reference(ws, min_col=2, min_row=1, max_col=5, max_row=1))
    wb.create_chartsheet("Диаграмма").add_chart(chart)
    hidden = wb.create_sheet("Скрытый")
    hidden.sheet_state = "hidden"
    hidden["A1"] = "скрытый лист"
    hidden["B2"] = "=1+1"
    last = wb.create_sheet("Последний")
    last["C3"] = 7
    wb.save(folder + "/workbook.xlsx")

    d = docx.Document()
    d.add_paragraph("Перед таблицей")
    table = d.add_table(rows=3, cols=9)
    table.style = "Table Grid"
    for i in range(9):
        table.cell(0, i).text = "Заголовок %d" % (i + 1)
        table.cell(1, i).text = str(i + 1)
    bold_run = table.cell(2, 0).paragraphs[0].add_run("жирный")
    bold_run.bold = True
    table.cell(2, 0).paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.RIGHT
    table.cell(2, 2).text = "марка"
    d.add_paragraph("После таблицы")
    d.save(folder + "/document.docx")

    make_checker_fixtures(folder)


def dump_xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for ws in wb.worksheets:
        sheet = {"title": ws.title, "state": ws.sheet_state, "cells": {}, "fonts": {},
                 "comments": {}, "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                 "fills": {}}
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    sheet["cells"][c.coordinate] = c.value if isinstance(c.value, (int, float, str)) else str(c.value)
                f = c.font
                color = f.color.rgb if f is not None and f.color is not None and isinstance(f.color.rgb, str) else None
                if c.value is not None or c.comment is not None or f.b or color:
                    sheet["fonts"][c.coordinate] = {"bold": bool(f.b), "color": color, "italic": bool(f.i),
                                                   "size": f.sz, "name": f.name}
                if c.fill is not None and c.fill.fgColor is not None and c.fill.fill_type:
                    sheet["fills"][c.coordinate] = c.fill.fgColor.rgb
                if c.comment is not None:
                    sheet["comments"][c.coordinate] = c.comment.text
        out["sheets"].append(sheet)
    out["chartsheets"] = [cs.title for cs in wb.chartsheets]
    print(json.dumps(out, ensure_ascii=False))


def dump_docx(path):
    import docx
    d = docx.Document(path)
    out = {"tables": [], "paragraphs": [p.text for p in d.paragraphs]}
    for t in d.tables:
        rows = []
        for r in t.rows:
            cells = []
            for c in r._tr.tc_lst:
                from docx.table import _Cell
                cell = _Cell(c, t)
                runs = [run for p in cell.paragraphs for run in p.runs]
                align = cell.paragraphs[0].alignment
                cells.append({
                    "text": cell.text,
                    "paragraphs": len(cell.paragraphs),
                    "align": None if align is None else int(align),
                    "bold": [run.bold for run in runs],
                    "underline": [run.underline for run in runs],
                    "breaks": len(c.xpath(".//w:br")),
                })
            rows.append(cells)
        out["tables"].append({"columns": len(t.columns), "rows": rows})
    s = d.sections[0]
    out["landscape"] = bool(s.page_width and s.page_height and s.page_width > s.page_height)
    out["a4"] = [s.page_width, s.page_height]
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    command, arg = sys.argv[1], sys.argv[2]
    {"make-fixtures": make_fixtures, "dump-xlsx": dump_xlsx, "dump-docx": dump_docx}[command](arg)
