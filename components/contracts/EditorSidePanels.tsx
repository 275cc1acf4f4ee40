"use client";

import type { ReactNode } from "react";
import type { Editor } from "@tiptap/react";
import type { ContractDocument } from "@/lib/api/contracts";
import { variableGroups } from "@/lib/contracts/edit-rules";
import { documentOutline } from "@/lib/contracts/outline";

type Tab = "vars" | "outline" | "comments" | "versions";

/** The edit page's side column: variables, outline, comments and versions. */
export function EditorSidePanels({
  tab,
  onTab,
  doc,
  editor,
  readOnly,
  comments,
  versions,
}: {
  tab: Tab;
  onTab: (tab: Tab) => void;
  doc: ContractDocument;
  editor: Editor | null;
  readOnly: boolean;
  comments: ReactNode;
  versions: ReactNode;
}) {
  void doc; // the outline is rebuilt on every change of the document
  const outline = editor ? documentOutline(editor.state.doc) : [];
  const tabs: Array<[Tab, string]> = [
    ["vars", "Variabile"],
    ["outline", `Cuprins (${outline.length})`],
    ["comments", "Comentarii"],
    ["versions", "Versiuni"],
  ];

  const insertVariable = (key: string) => editor?.chain().focus().insertContent(`{{${key}}}`).run();
  const goTo = (pos: number, kind: "heading" | "signature") => {
    if (!editor) return;
    const chain = editor.chain().focus();
    (kind === "heading" ? chain.setTextSelection(pos + 1) : chain.setNodeSelection(pos)).scrollIntoView().run();
  };

  return (
    <aside className="space-y-3 rounded-xl border border-slate-200 bg-white p-3 text-sm print:hidden">
      <div role="tablist" className="flex flex-wrap gap-1">
        {tabs.map(([value, label]) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={tab === value}
            onClick={() => onTab(value)}
            className={`rounded-md px-2 py-1 text-xs ${tab === value ? "bg-slate-900 text-white" : "border border-slate-300 text-slate-700"}`}
          >
            {label}
          </button>
        ))}
      </div>
      {tab === "vars" ? (
        <div className="space-y-3">
          <p className="text-xs text-slate-600">
            Click pe o variabilă pentru a o insera la cursor. La generarea PDF, va fi înlocuită automat cu valoarea corespunzătoare.
          </p>
          {variableGroups.map((group) => (
            <div key={group.title}>
              <h3 className="mb-1 text-xs font-semibold uppercase text-slate-500">{group.title}</h3>
              <div className="flex flex-wrap gap-1">
                {group.items.map(([key, label]) => (
                  <button
                    key={key}
                    type="button"
                    disabled={readOnly}
                    title={`Inserează {{${key}}}`}
                    onMouseDown={(e) => e.preventDefault()}
                    onClick={() => insertVariable(key)}
                    className="rounded border border-slate-200 px-1.5 py-0.5 text-xs hover:bg-slate-50 disabled:opacity-50"
                  >
                    {label}
                  </button>
                ))}
              </div>
            </div>
          ))}
        </div>
      ) : null}
      {tab === "outline" ? (
        outline.length === 0 ? (
          <p className="text-xs text-slate-600">Niciun titlu sau loc semnătură. Adaugă „Titlu 1/2/3&quot; sau o semnătură din toolbar.</p>
        ) : (
          <ul className="space-y-0.5">
            {outline.map((item) => (
              <li key={item.pos} style={{ paddingLeft: `${(item.level - 1) * 12}px` }}>
                <button type="button" className="text-left text-blue-700 hover:underline" onClick={() => goTo(item.pos, item.kind)}>
                  {item.text}
                </button>
              </li>
            ))}
          </ul>
        )
      ) : null}
      {tab === "comments" ? comments : null}
      {tab === "versions" ? versions : null}
    </aside>
  );
}
