"""Documents for the specification-writer tests, made and read by python-docx.

  spec_docx.py table OUT COLUMNS ROW...   a document with one table; each ROW is the text of
                                          column 2 ("-" leaves it empty; other columns get "x")
  spec_docx.py shapes DIR                 the documents of the specification check
  spec_docx.py dump FILE                  table 1 of the document as JSON
"""
import copy
import json
import sys

import docx


def table_document(path, columns, rows):
    d = docx.Document()
    d.add_paragraph("Спецификация")
    t = d.add_table(rows=len(rows), cols=columns)
    for i, text in enumerate(rows):
        for c in range(columns):
            if c == 1:
                if text != "-":
                    t.cell(i, c).text = text
            else:
                t.cell(i, c).text = "x"
    d.save(path)
    return d


def short_row(path, row, cells):
    """Cuts row ROW (from 1) of table 1 down to CELLS cells."""
    d = docx.Document(path)
    tr = d.tables[0].rows[row - 1]._tr
    for tc in tr.tc_lst[cells:]:
        tr.remove(tc)
    d.save(path)


def shapes(folder):
    table_document(folder + "/cols8.docx", 8, ["a", "b", "-"])
    table_document(folder + "/cols9.docx", 9, ["a", "b", "-"])
    table_document(folder + "/cols10.docx", 10, ["a", "b", "-"])
    d = docx.Document()
    d.add_paragraph("Без таблицы")
    d.save(folder + "/none.docx")
    d = table_document(folder + "/two.docx", 9, ["a", "b", "-"])
    d.add_paragraph("Между таблицами")
    d.add_table(rows=1, cols=9)
    d.save(folder + "/two.docx")
    d = table_document(folder + "/nested.docx", 9, ["a", "b", "-"])
    d.tables[0].cell(2, 3).add_table(rows=2, cols=2)
    d.save(folder + "/nested.docx")
    # The table inside a block content control.
    d = table_document(folder + "/control.docx", 9, ["a", "b", "-"])
    tbl = d.tables[0]._tbl
    w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    sdt = tbl.makeelement(w + "sdt", {})
    sdt.append(tbl.makeelement(w + "sdtPr", {}))
    content = tbl.makeelement(w + "sdtContent", {})
    sdt.append(content)
    tbl.addprevious(sdt)
    content.append(tbl)
    d.save(folder + "/control.docx")


def dump(path):
    d = docx.Document(path)
    out = {"tables": len(d.tables), "rows": []}
    if d.tables:
        for row in d.tables[0].rows:
            cells = []
            for cell in row.cells:
                p = cell.paragraphs[0]
                runs = [r for par in cell.paragraphs for r in par.runs]
                cells.append({
                    "text": cell.text,
                    "paragraphs": len(cell.paragraphs),
                    "align": {None: "none", 0: "left", 1: "center"}.get(p.alignment, str(p.alignment)),
                    "bold": any(r.bold for r in runs),
                    "underline": any(bool(r.underline) for r in runs),
                })
            out["rows"].append(cells)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    if sys.argv[1] == "table":
        table_document(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
    elif sys.argv[1] == "short":
        short_row(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "shapes":
        shapes(sys.argv[2])
    elif sys.argv[1] == "dump":
        dump(sys.argv[2])
