import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Editor } from "@tiptap/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { findMatches, locateAnchor, nextMatchIndex } from "@/lib/contracts/editor-search";
import { documentOutline } from "@/lib/contracts/outline";
import { ContractEditor } from "./ContractEditor";
import { contractExtensions } from "./extensions";
import { SearchBar } from "./SearchBar";

const editors: Editor[] = [];
function headless(content: string | object) {
  const editor = new Editor({ extensions: contractExtensions(), content });
  editors.push(editor);
  return editor;
}
afterEach(() => editors.splice(0).forEach((e) => e.destroy()));

describe("the contract's own nodes", () => {
  it("a client placeholder with a label keeps its role and label through HTML", () => {
    const editor = headless('<p>x</p><div data-signature-placeholder="true" data-role="client" data-label="Beneficiar"></div>');
    expect(editor.getJSON().content?.[1]).toEqual({ type: "signaturePlaceholder", attrs: { role: "client", label: "Beneficiar" } });
    expect(editor.getHTML()).toContain(
      '<div data-signature-placeholder="true" class="signature-placeholder" data-role="client" data-label="Beneficiar"><span>Loc semnătură (placeholder)</span></div>',
    );
  });

  it("an empty label writes no data-label, and the commands insert both nodes", () => {
    const editor = headless("<p>x</p>");
    editor.commands.insertSignaturePlaceholder();
    editor.commands.insertPageBreak();
    const html = editor.getHTML();
    expect(html).toContain('<div data-signature-placeholder="true" class="signature-placeholder" data-role="company"><span>');
    expect(html).not.toContain("data-label");
    expect(html).toMatch(/<div data-page-break="true" class="page-break" style="page-break-after: always; break-after: page; height: 0(px)?;"><\/div>/);
    expect(documentOutline(editor.state.doc).map((i) => i.text)).toEqual(["Semnătură firmă"]);
  });
});

describe("search", () => {
  const text = "<p>Primul paragraf.</p><p>Al doilea paragraf.</p><p>Aici e Termen final, apoi TERMEN.</p>";

  it("selects exactly the word in the third paragraph, ignoring case, and wraps", () => {
    const editor = headless(text);
    const matches = findMatches(editor.state.doc, "termen");
    expect(matches).toHaveLength(2);
    expect(matches.map((m) => editor.state.doc.textBetween(m.from, m.to))).toEqual(["Termen", "TERMEN"]);
    expect([nextMatchIndex(0, 2), nextMatchIndex(1, 2), nextMatchIndex(-1, 0)]).toEqual([1, 0, -1]);
    expect(findMatches(editor.state.doc, "f.*")).toEqual([]);
  });

  it("Înlocuiește tot with a replacement containing the term replaces each match once", async () => {
    const editor = headless(text);
    render(<SearchBar editor={editor} onClose={vi.fn()} />);
    await userEvent.type(screen.getByLabelText("Caută"), "termen");
    expect(screen.getByTestId("search-counter")).toHaveTextContent("1/2");
    expect(editor.state.doc.textBetween(editor.state.selection.from, editor.state.selection.to)).toBe("Termen");
    await userEvent.click(screen.getByRole("button", { name: "Următoare" }));
    expect(screen.getByTestId("search-counter")).toHaveTextContent("2/2");
    await userEvent.click(screen.getByRole("button", { name: "Următoare" }));
    expect(screen.getByTestId("search-counter")).toHaveTextContent("1/2");
    await userEvent.type(screen.getByLabelText("Înlocuiește cu"), "termen nou");
    await userEvent.click(screen.getByRole("button", { name: "Înlocuiește tot" }));
    expect(editor.state.doc.textContent).toBe("Primul paragraf.Al doilea paragraf.Aici e termen nou final, apoi termen nou.");
  });

  it("Înlocuiește acts only when the selection is the term", async () => {
    const editor = headless(text);
    render(<SearchBar editor={editor} onClose={vi.fn()} />);
    await userEvent.type(screen.getByLabelText("Caută"), "paragraf");
    await userEvent.type(screen.getByLabelText("Înlocuiește cu"), "capitol");
    editor.commands.setTextSelection({ from: 1, to: 4 });
    await userEvent.click(screen.getByRole("button", { name: "Înlocuiește" }));
    expect(editor.state.doc.textContent).toContain("Primul paragraf.");
    const [first] = findMatches(editor.state.doc, "paragraf");
    editor.commands.setTextSelection(first);
    await userEvent.click(screen.getByRole("button", { name: "Înlocuiește" }));
    expect(editor.state.doc.textContent).toBe("Primul capitol.Al doilea paragraf.Aici e Termen final, apoi TERMEN.");
  });

  it("a comment's anchor is found at its offset, else at its first occurrence, else not at all", () => {
    const editor = headless(text);
    const [, second] = findMatches(editor.state.doc, "paragraf");
    expect(locateAnchor(editor.state.doc, "paragraf", second.from)).toEqual(second);
    expect(locateAnchor(editor.state.doc, "doilea", 2)).toEqual(findMatches(editor.state.doc, "doilea")[0]);
    expect(locateAnchor(editor.state.doc, "absent", 1)).toBeNull();
  });
});

describe("ContractEditor", () => {
  it("read-only hides the toolbar and refuses typing; editable again shows it", async () => {
    const { rerender } = render(<ContractEditor content={{ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "Text" }] }] }} editable={false} />);
    const area = await screen.findByLabelText("Conținut contract");
    expect(area).toHaveAttribute("contenteditable", "false");
    expect(screen.queryByRole("toolbar")).toBeNull();
    rerender(<ContractEditor content={null} editable />);
    await screen.findByRole("toolbar");
    await waitFor(() => expect(screen.getByLabelText("Conținut contract")).toHaveAttribute("contenteditable", "true"));
    expect(screen.getByRole("button", { name: "Undo (Ctrl+Z)" })).toBeDisabled();
  });
});
