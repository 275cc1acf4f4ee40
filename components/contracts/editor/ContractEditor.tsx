"use client";

import { useEffect, useRef, useState } from "react";
import { EditorContent, useEditor, useEditorState, type Editor } from "@tiptap/react";
import {
  AlignCenter,
  AlignJustify,
  AlignLeft,
  AlignRight,
  Bold,
  Eraser,
  Highlighter,
  ImageIcon,
  Indent,
  Italic,
  Link2,
  List,
  ListOrdered,
  Minus,
  Outdent,
  Palette,
  PenLine,
  Quote,
  Redo2,
  Scissors,
  Search,
  Strikethrough,
  Subscript as SubIcon,
  Superscript as SupIcon,
  Table as TableIcon,
  Underline,
  Undo2,
} from "lucide-react";
import type { ContractDocument } from "@/lib/api/contracts";
import { normaliseDocument } from "@/lib/contracts/content-text";
import { promptDialog } from "@/lib/ui/dialog-queue";
import { contractExtensions } from "./extensions";
import { SearchBar } from "./SearchBar";

export const FONTS: Array<[string, string]> = [
  ["Aptos", "Aptos, sans-serif"],
  ["Arial", "Arial, sans-serif"],
  ["Calibri", "Calibri, sans-serif"],
  ["Georgia", "Georgia, serif"],
  ["Times New Roman", "Times New Roman, serif"],
  ["Courier New", "Courier New, monospace"],
];
export const FONT_SIZES = [8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48];

export interface ContractEditorProps {
  content: ContractDocument | null | undefined;
  onChange?: (doc: ContractDocument) => void;
  editable?: boolean;
  onEditorReady?: (editor: Editor) => void;
  showToolbar?: boolean;
  onOpenSignatureModal?: () => void;
}

/** The A4 word-processor in which contracts are written. */
export function ContractEditor({ content, onChange, editable = true, onEditorReady, showToolbar = true, onOpenSignatureModal }: ContractEditorProps) {
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const editor = useEditor({
    extensions: contractExtensions(),
    content: normaliseDocument(content),
    editable,
    immediatelyRender: false,
    onUpdate: ({ editor: e }) => onChangeRef.current?.(e.getJSON() as ContractDocument),
    editorProps: { attributes: { class: "contract-sheet-content min-h-[247mm] outline-none", "aria-label": "Conținut contract" } },
  });
  const [searching, setSearching] = useState(false);

  useEffect(() => {
    if (editor && editor.isEditable !== editable) editor.setEditable(editable);
  }, [editor, editable]);

  useEffect(() => {
    if (editor) onEditorReady?.(editor);
    // Once per editor.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor]);

  useEffect(() => {
    if (!editor) return;
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || !editor.isFocused) return;
      const key = event.key.toLowerCase();
      if (key === "f") {
        event.preventDefault();
        setSearching(true);
      } else if (key === "k" && editor.isEditable) {
        event.preventDefault();
        void promptLink(editor);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [editor]);

  return (
    <div className="contract-editor rounded-xl bg-slate-200 p-4 print:bg-transparent print:p-0">
      <style>{PRINT_RULES}</style>
      {editor && editable && showToolbar ? (
        <Toolbar editor={editor} onToggleSearch={() => setSearching((s) => !s)} onOpenSignatureModal={onOpenSignatureModal} />
      ) : null}
      {editor && searching ? <SearchBar editor={editor} onClose={() => setSearching(false)} /> : null}
      <div className="contract-sheet mx-auto bg-white shadow print:shadow-none" style={{ width: "210mm", maxWidth: "100%", minHeight: "297mm", padding: "25mm" }}>
        <EditorContent editor={editor} />
      </div>
    </div>
  );
}

// Printed as an A4 sheet without margins: the sheet's own 25 mm padding is the margin.
const PRINT_RULES = "@media print { @page { size: A4; margin: 0; } .contract-sheet { width: 100% !important; box-shadow: none !important; padding: 25mm !important; } }";

/** "URL link:" prefilled with the current link; an empty answer removes it. */
async function promptLink(editor: Editor) {
  const current = (editor.getAttributes("link").href as string | undefined) ?? "https://";
  const answer = await promptDialog("URL link:", current);
  if (answer === undefined) return;
  const chain = editor.chain().focus().extendMarkRange("link");
  if (!answer.trim()) chain.unsetLink().run();
  else chain.setLink({ href: answer.trim() }).run();
}

const btn = "rounded p-1.5 text-slate-700 hover:bg-slate-100 disabled:opacity-40 aria-pressed:bg-slate-200";

function Tool({ title, onClick, disabled, active, children }: { title: string; onClick: () => void; disabled?: boolean; active?: boolean; children: React.ReactNode }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={active}
      disabled={disabled}
      className={btn}
      // Keep the text's selection and focus.
      onMouseDown={(e) => e.preventDefault()}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

function ColourPicker({ title, initial, onPick, onClear, clearLabel, icon }: { title: string; initial: string; onPick: (c: string) => void; onClear: () => void; clearLabel: string; icon: React.ReactNode }) {
  const [open, setOpen] = useState(false);
  const [colour, setColour] = useState(initial);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const outside = (e: MouseEvent) => {
      if (box.current && !box.current.contains(e.target as globalThis.Node)) setOpen(false);
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [open]);
  return (
    <div className="relative" ref={box}>
      <Tool title={title} onClick={() => setOpen((o) => !o)}>
        {icon}
      </Tool>
      {open ? (
        <div className="absolute z-20 mt-1 space-y-2 rounded-md border border-slate-200 bg-white p-2 shadow">
          <input
            type="color"
            aria-label={title}
            value={colour}
            onChange={(e) => {
              setColour(e.target.value);
              onPick(e.target.value);
            }}
          />
          <button type="button" className="block text-xs text-slate-600 hover:underline" onMouseDown={(e) => e.preventDefault()} onClick={onClear}>
            {clearLabel}
          </button>
        </div>
      ) : null}
    </div>
  );
}

function Toolbar({ editor, onToggleSearch, onOpenSignatureModal }: { editor: Editor; onToggleSearch: () => void; onOpenSignatureModal?: () => void }) {
  const state = useEditorState({
    editor,
    selector: ({ editor: e }) => ({
      canUndo: e.can().undo(),
      canRedo: e.can().redo(),
      block: e.isActive("heading", { level: 1 })
        ? "h1"
        : e.isActive("heading", { level: 2 })
          ? "h2"
          : e.isActive("heading", { level: 3 })
            ? "h3"
            : e.isActive("blockquote")
              ? "quote"
              : "p",
      bold: e.isActive("bold"),
      italic: e.isActive("italic"),
      underline: e.isActive("underline"),
      strike: e.isActive("strike"),
      sub: e.isActive("subscript"),
      sup: e.isActive("superscript"),
      sink: e.can().sinkListItem("listItem"),
      lift: e.can().liftListItem("listItem"),
      font: (e.getAttributes("textStyle").fontFamily as string | undefined) ?? "",
      size: (e.getAttributes("textStyle").fontSize as string | undefined) ?? "",
    }),
  });
  const chain = () => editor.chain().focus();

  const setBlock = (value: string) => {
    if (value === "p") chain().setParagraph().run();
    else if (value === "quote") chain().toggleBlockquote().run();
    else chain().setHeading({ level: Number(value.slice(1)) as 1 | 2 | 3 }).run();
  };

  const image = async () => {
    const answer = await promptDialog("URL imagine:");
    if (answer && answer.trim()) chain().setImage({ src: answer.trim(), alt: "" }).run();
  };

  return (
    <div role="toolbar" aria-label="Formatare" className="sticky top-0 z-10 mx-auto mb-3 flex max-w-[210mm] flex-wrap items-center gap-0.5 rounded-lg bg-white p-1 shadow print:hidden">
      <Tool title="Undo (Ctrl+Z)" disabled={!state.canUndo} onClick={() => chain().undo().run()}>
        <Undo2 className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Redo (Ctrl+Y)" disabled={!state.canRedo} onClick={() => chain().redo().run()}>
        <Redo2 className="h-4 w-4" aria-hidden />
      </Tool>
      <select aria-label="Tip bloc" className="rounded border border-slate-200 px-1 py-1 text-xs" value={state.block} onChange={(e) => setBlock(e.target.value)}>
        <option value="p">Normal</option>
        <option value="h1">Titlu 1</option>
        <option value="h2">Titlu 2</option>
        <option value="h3">Titlu 3</option>
        <option value="quote">Citat</option>
      </select>
      <select
        aria-label="Font"
        className="w-28 rounded border border-slate-200 px-1 py-1 text-xs"
        value={state.font}
        onChange={(e) => (e.target.value ? chain().setFontFamily(e.target.value).run() : chain().unsetFontFamily().run())}
      >
        <option value="">Font</option>
        {FONTS.map(([label, value]) => (
          <option key={label} value={value}>
            {label}
          </option>
        ))}
      </select>
      <select
        aria-label="Mărime"
        className="rounded border border-slate-200 px-1 py-1 text-xs"
        value={state.size}
        onChange={(e) => (e.target.value ? chain().setFontSize(e.target.value).run() : chain().unsetFontSize().run())}
      >
        <option value="">12</option>
        {FONT_SIZES.map((s) => (
          <option key={s} value={`${s}px`}>
            {s}
          </option>
        ))}
      </select>
      <Tool title="Bold (Ctrl+B)" active={state.bold} onClick={() => chain().toggleBold().run()}>
        <Bold className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Italic (Ctrl+I)" active={state.italic} onClick={() => chain().toggleItalic().run()}>
        <Italic className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Subliniat (Ctrl+U)" active={state.underline} onClick={() => chain().toggleUnderline().run()}>
        <Underline className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Tăiat" active={state.strike} onClick={() => chain().toggleStrike().run()}>
        <Strikethrough className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Subscript" active={state.sub} onClick={() => chain().toggleSubscript().run()}>
        <SubIcon className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Superscript" active={state.sup} onClick={() => chain().toggleSuperscript().run()}>
        <SupIcon className="h-4 w-4" aria-hidden />
      </Tool>
      <ColourPicker
        title="Culoare text"
        initial="#111827"
        icon={<Palette className="h-4 w-4" aria-hidden />}
        onPick={(c) => chain().setColor(c).run()}
        onClear={() => chain().unsetColor().run()}
        clearLabel="Elimină culoarea"
      />
      <ColourPicker
        title="Evidențiere"
        initial="#fde68a"
        icon={<Highlighter className="h-4 w-4" aria-hidden />}
        onPick={(c) => chain().toggleHighlight({ color: c }).run()}
        onClear={() => chain().unsetHighlight().run()}
        clearLabel="Elimină evidențierea"
      />
      <Tool title="Șterge formatare" onClick={() => chain().unsetAllMarks().clearNodes().run()}>
        <Eraser className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Aliniere stânga" onClick={() => chain().setTextAlign("left").run()}>
        <AlignLeft className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Aliniere centru" onClick={() => chain().setTextAlign("center").run()}>
        <AlignCenter className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Aliniere dreapta" onClick={() => chain().setTextAlign("right").run()}>
        <AlignRight className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Justify" onClick={() => chain().setTextAlign("justify").run()}>
        <AlignJustify className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Listă cu puncte" onClick={() => chain().toggleBulletList().run()}>
        <List className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Listă numerotată" onClick={() => chain().toggleOrderedList().run()}>
        <ListOrdered className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Indentează" disabled={!state.sink} onClick={() => chain().sinkListItem("listItem").run()}>
        <Indent className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Diminuează indent" disabled={!state.lift} onClick={() => chain().liftListItem("listItem").run()}>
        <Outdent className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Citat" onClick={() => chain().toggleBlockquote().run()}>
        <Quote className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Link (Ctrl+K)" onClick={() => void promptLink(editor)}>
        <Link2 className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Tabel 3×3" onClick={() => chain().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run()}>
        <TableIcon className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Imagine (URL)" onClick={() => void image()}>
        <ImageIcon className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Linie orizontală" onClick={() => chain().setHorizontalRule().run()}>
        <Minus className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Page break (pagină nouă)" onClick={() => chain().insertPageBreak().run()}>
        <Scissors className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool
        title="Inserează semnătură (loc rezervat sau imagine)"
        onClick={() => (onOpenSignatureModal ? onOpenSignatureModal() : chain().insertSignaturePlaceholder({ role: "company" }).run())}
      >
        <PenLine className="h-4 w-4" aria-hidden />
      </Tool>
      <Tool title="Caută / Înlocuiește (Ctrl+F)" onClick={onToggleSearch}>
        <Search className="h-4 w-4" aria-hidden />
      </Tool>
    </div>
  );
}
