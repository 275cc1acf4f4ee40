"use client";

import { useEffect, useMemo, useState } from "react";
import { useEditorState, type Editor } from "@tiptap/react";
import { findMatches, nextMatchIndex, sameTerm } from "@/lib/contracts/editor-search";

const field = "rounded border border-slate-300 px-2 py-1 text-sm";
const action = "rounded border border-slate-300 bg-white px-2 py-1 text-xs disabled:opacity-40";

function selectRange(editor: Editor, range: { from: number; to: number }) {
  editor.chain().setTextSelection(range).scrollIntoView().run();
}

/** Find and replace over the editor's text: literal, ignoring case, wrapping. */
export function SearchBar({ editor, onClose }: { editor: Editor; onClose: () => void }) {
  const [term, setTerm] = useState("");
  const [replacement, setReplacement] = useState("");
  const [current, setCurrent] = useState(-1);
  const docVersion = useEditorState({ editor, selector: ({ editor: e }) => e.state.doc });
  const matches = useMemo(() => findMatches(docVersion, term), [docVersion, term]);

  // A new term selects its first match.
  useEffect(() => {
    const found = findMatches(editor.state.doc, term);
    setCurrent(found.length ? 0 : -1);
    if (found.length) selectRange(editor, found[0]);
  }, [term, editor]);

  const next = () => {
    const index = nextMatchIndex(current, matches.length);
    if (index < 0) return;
    setCurrent(index);
    selectRange(editor, matches[index]);
  };

  const replaceOne = () => {
    const { from, to } = editor.state.selection;
    if (!sameTerm(editor.state.doc.textBetween(from, to, " "), term)) return;
    editor.chain().insertContentAt({ from, to }, replacement).run();
    const after = findMatches(editor.state.doc, term);
    const index = after.findIndex((m) => m.from >= from + replacement.length);
    const pick = index >= 0 ? index : after.length ? 0 : -1;
    setCurrent(pick);
    if (pick >= 0) selectRange(editor, after[pick]);
  };

  const replaceAll = () => {
    const found = findMatches(editor.state.doc, term);
    if (!found.length) return;
    // From the last to the first, so earlier positions stay valid; a replacement that
    // contains the term is never searched again.
    let tr = editor.state.tr;
    for (const m of [...found].reverse()) tr = replacement ? tr.insertText(replacement, m.from, m.to) : tr.delete(m.from, m.to);
    editor.view.dispatch(tr);
    setCurrent(-1);
    editor.commands.focus();
  };

  const close = () => {
    setTerm("");
    setReplacement("");
    onClose();
  };

  const none = matches.length === 0;
  return (
    <div role="search" className="mx-auto mb-3 flex max-w-[210mm] flex-wrap items-center gap-2 rounded-lg bg-white p-2 shadow print:hidden">
      <input className={field} placeholder="Caută..." aria-label="Caută" value={term} onChange={(e) => setTerm(e.target.value)} autoFocus />
      <input className={field} placeholder="Înlocuiește cu..." aria-label="Înlocuiește cu" value={replacement} onChange={(e) => setReplacement(e.target.value)} />
      <span data-testid="search-counter" className="text-xs text-slate-600">
        {none ? "0/0" : `${current + 1}/${matches.length}`}
      </span>
      <button type="button" className={action} disabled={none} onClick={next}>
        Următoare
      </button>
      <button type="button" className={action} disabled={none} onClick={replaceOne}>
        Înlocuiește
      </button>
      <button type="button" className={action} disabled={none} onClick={replaceAll}>
        Înlocuiește tot
      </button>
      <button type="button" className={action} onClick={close}>
        Închide
      </button>
    </div>
  );
}
