"use client";

import { Node, NodeViewWrapper, ReactNodeViewRenderer, mergeAttributes, type NodeViewProps } from "@tiptap/react";
import { X } from "lucide-react";

declare module "@tiptap/core" {
  interface Commands<ReturnType> {
    signaturePlaceholder: {
      insertSignaturePlaceholder: (attrs?: { role?: "company" | "client"; label?: string }) => ReturnType;
    };
    pageBreak: {
      insertPageBreak: () => ReturnType;
    };
  }
}

function SignaturePlaceholderView({ node, deleteNode, editor }: NodeViewProps) {
  const client = node.attrs.role === "client";
  const label = String(node.attrs.label || (client ? "Semnătură client" : "Semnătură firmă & ștampilă"));
  return (
    <NodeViewWrapper
      data-testid="signature-placeholder"
      data-role={node.attrs.role}
      className={`group relative my-3 rounded-md border-2 border-dashed p-3 text-center text-sm ${client ? "border-violet-400 bg-violet-50 text-violet-800" : "border-indigo-400 bg-indigo-50 text-indigo-800"}`}
      contentEditable={false}
      data-drag-handle
    >
      <span className="font-medium">{label}</span>
      <span className="block text-xs opacity-70">(înlocuit cu imagine la generare PDF)</span>
      {editor.isEditable ? (
        <button
          type="button"
          aria-label="Șterge placeholder"
          title="Șterge placeholder"
          onClick={deleteNode}
          className="absolute right-1 top-1 hidden rounded bg-white p-0.5 text-slate-600 shadow group-hover:block"
        >
          <X className="h-3 w-3" aria-hidden />
        </button>
      ) : null}
    </NodeViewWrapper>
  );
}

/** Where a party's signature goes; the service puts the image there when it renders the PDF. */
export const SignaturePlaceholder = Node.create({
  name: "signaturePlaceholder",
  group: "block",
  atom: true,
  selectable: true,
  draggable: true,
  addAttributes() {
    return {
      role: {
        default: "company",
        parseHTML: (el) => el.getAttribute("data-role") || "company",
        renderHTML: (attrs) => ({ "data-role": attrs.role }),
      },
      label: {
        default: "",
        parseHTML: (el) => el.getAttribute("data-label") ?? "",
        renderHTML: (attrs) => (attrs.label ? { "data-label": attrs.label } : {}),
      },
    };
  },
  parseHTML() {
    return [{ tag: "div[data-signature-placeholder]" }];
  },
  renderHTML({ HTMLAttributes }) {
    return ["div", mergeAttributes({ "data-signature-placeholder": "true", class: "signature-placeholder" }, HTMLAttributes), ["span", {}, "Loc semnătură (placeholder)"]];
  },
  addCommands() {
    return {
      insertSignaturePlaceholder:
        (attrs = { role: "company" }) =>
        ({ commands }) =>
          commands.insertContent({ type: this.name, attrs }),
    };
  },
  addNodeView() {
    return ReactNodeViewRenderer(SignaturePlaceholderView);
  },
});

function PageBreakView({ deleteNode, editor }: NodeViewProps) {
  return (
    <NodeViewWrapper className="group relative my-4 flex items-center gap-2 text-xs text-slate-400" contentEditable={false} data-testid="page-break">
      <span className="flex-1 border-t-2 border-dashed border-slate-300" />
      <span>Pagină nouă</span>
      <span className="flex-1 border-t-2 border-dashed border-slate-300" />
      {editor.isEditable ? (
        <button
          type="button"
          aria-label="Șterge page break"
          title="Șterge page break"
          onClick={deleteNode}
          className="absolute right-0 hidden rounded bg-white p-0.5 text-slate-600 shadow group-hover:block"
        >
          <X className="h-3 w-3" aria-hidden />
        </button>
      ) : null}
    </NodeViewWrapper>
  );
}

/** A forced page break in the printed contract. */
export const PageBreak = Node.create({
  name: "pageBreak",
  group: "block",
  atom: true,
  selectable: true,
  draggable: false,
  parseHTML() {
    return [{ tag: "div[data-page-break]" }];
  },
  renderHTML({ HTMLAttributes }) {
    return [
      "div",
      mergeAttributes({ "data-page-break": "true", class: "page-break", style: "page-break-after: always; break-after: page; height: 0;" }, HTMLAttributes),
    ];
  },
  addCommands() {
    return {
      insertPageBreak:
        () =>
        ({ commands }) =>
          commands.insertContent({ type: this.name }),
    };
  },
  addNodeView() {
    return ReactNodeViewRenderer(PageBreakView);
  },
});
