"use client";

import { useMemo, useState, type ReactNode } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { ArrowDown, ArrowUp, ExternalLink, Plus, RotateCcw, Save, Search, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { docsApi, type DocOverride } from "@/lib/api/docs";
import { docBlockKinds, docBlockLabel, filterDocArticles, moveBlock, openDocDraft, removeAt, type DocDraft } from "@/lib/help/docs-editor";
import { builtInHelpArticles, sanitizeHelpBlocks, type HelpArticle, type HelpBlock } from "@/lib/help/help-model";
import { resolveIcon } from "@/lib/help/icons";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import "@/lib/help/curated-loaded";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const ADMIN_LIST_KEY = ["doc-overrides-admin"];

const input = "w-full rounded-lg border border-slate-200 px-3 py-2 text-sm outline-none focus:border-indigo-400";

function IconField({ value, onChange }: { value: string; onChange: (v: string) => void }) {
  const Icon = resolveIcon(value);
  return (
    <label className="flex w-44 shrink-0 items-center gap-2 rounded-lg border border-slate-200 px-2">
      <Icon className="h-4 w-4 shrink-0 text-slate-500" aria-hidden />
      <input value={value} onChange={(e) => onChange(e.target.value)} placeholder="Icon" aria-label="Icon" className="h-9 min-w-0 flex-1 bg-transparent text-sm outline-none" />
    </label>
  );
}

type Row = Record<string, string | undefined>;

function Rows<R extends Row>({
  rows,
  onChange,
  empty,
  render,
}: {
  rows: R[];
  onChange: (rows: R[]) => void;
  empty: () => R;
  render: (row: R, set: (patch: Partial<R>) => void) => ReactNode;
}) {
  return (
    <div className="space-y-2">
      {rows.map((row, i) => (
        <div key={i} className="flex items-start gap-2">
          <div className="flex min-w-0 flex-1 flex-wrap gap-2">{render(row, (patch) => onChange(rows.map((r, j) => (j === i ? { ...r, ...patch } : r))))}</div>
          <button type="button" aria-label="Șterge rândul" onClick={() => onChange(removeAt(rows, i))} className="rounded-lg p-2 text-slate-400 hover:bg-red-50 hover:text-red-600">
            <Trash2 className="h-4 w-4" />
          </button>
        </div>
      ))}
      <button type="button" onClick={() => onChange([...rows, empty()])} className="inline-flex items-center gap-1 text-xs font-medium text-indigo-700">
        <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă rând
      </button>
    </div>
  );
}

function BlockEditor({ block, onChange }: { block: HelpBlock; onChange: (b: HelpBlock) => void }) {
  switch (block.type) {
    case "heading":
      return <input value={block.text} onChange={(e) => onChange({ ...block, text: e.target.value })} className={input} aria-label="Text" />;
    case "lead":
    case "paragraph":
    case "tip":
    case "warning":
      return <textarea rows={3} value={block.text} onChange={(e) => onChange({ ...block, text: e.target.value })} className={input} aria-label="Text" />;
    case "steps":
      return (
        <Rows
          rows={block.items as Row[]}
          onChange={(items) => onChange({ ...block, items: items as typeof block.items })}
          empty={() => ({ text: "" })}
          render={(row, set) => (
            <>
              <IconField value={row.icon ?? ""} onChange={(icon) => set({ icon })} />
              <input value={row.text ?? ""} onChange={(e) => set({ text: e.target.value })} placeholder="Textul pasului" aria-label="Textul pasului" className={`${input} min-w-48 flex-1`} />
            </>
          )}
        />
      );
    case "actions":
      return (
        <Rows
          rows={block.items as unknown as Row[]}
          onChange={(items) => onChange({ ...block, items: items as unknown as typeof block.items })}
          empty={() => ({ label: "", desc: "" })}
          render={(row, set) => (
            <>
              <IconField value={row.icon ?? ""} onChange={(icon) => set({ icon })} />
              <input value={row.label ?? ""} onChange={(e) => set({ label: e.target.value })} placeholder="Etichetă buton" aria-label="Etichetă buton" className={`${input} w-48`} />
              <input value={row.desc ?? ""} onChange={(e) => set({ desc: e.target.value })} placeholder="Ce face" aria-label="Ce face" className={`${input} min-w-48 flex-1`} />
            </>
          )}
        />
      );
    case "faq":
      return (
        <Rows
          rows={block.items as unknown as Row[]}
          onChange={(items) => onChange({ ...block, items: items as unknown as typeof block.items })}
          empty={() => ({ q: "", a: "" })}
          render={(row, set) => (
            <>
              <input value={row.q ?? ""} onChange={(e) => set({ q: e.target.value })} placeholder="Întrebare" aria-label="Întrebare" className={input} />
              <textarea rows={2} value={row.a ?? ""} onChange={(e) => set({ a: e.target.value })} placeholder="Răspuns" aria-label="Răspuns" className={input} />
            </>
          )}
        />
      );
    default:
      return null;
  }
}

function Editor({ article, override }: { article: HelpArticle; override: DocOverride | undefined }) {
  const queryClient = useQueryClient();
  const [draft, setDraft] = useReadForm([article, override], (): DocDraft => openDocDraft(article, override ? { ...override, blocks: sanitizeHelpBlocks(override.blocks) } : undefined));
  const setBlocks = (blocks: HelpBlock[]) => setDraft((d) => ({ ...d, blocks }));

  const refresh = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: ADMIN_LIST_KEY }),
      queryClient.invalidateQueries({ queryKey: ["doc-overrides"] }),
    ]);

  // The shared guard holds from the first press: two presses in one tick send one write.
  const { isSaving, runBusy } = useSaveAction<"save" | "revert">();
  const write = (key: "save" | "revert", send: () => Promise<unknown>, success: string, failure: string) =>
    runBusy(async () => {
      const outcome = startSave();
      try {
        await send();
      } catch {
        toast.error(failure);
        return;
      }
      outcome.done(success);
      await refresh();
    }, key);
  const save = () =>
    write("save", () => docsApi.upsert({ route: article.route, title: draft.title, summary: draft.summary, blocks: draft.blocks }), "Salvat. Apare instant în /ajutor.", "Nu am putut salva.");

  async function onRevert() {
    if (await confirmDialog("Revii la varianta implicită din cod?", { danger: true })) await write("revert", () => docsApi.remove(article.route), "Revenit la varianta implicită.", "Nu am putut reveni.");
  }

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-center gap-3">
        <code className="rounded bg-slate-100 px-2 py-1 text-xs text-slate-700">{article.route}</code>
        <a href={`/ajutor/${article.slug}`} target="_blank" rel="noopener noreferrer" className="inline-flex items-center gap-1 text-sm text-indigo-700 hover:underline">
          Previzualizare <ExternalLink className="h-3.5 w-3.5" aria-hidden />
        </a>
        <span className="flex-1" />
        {override ? (
          <button type="button" onClick={() => void onRevert()} disabled={isSaving("revert")} className="inline-flex items-center gap-1 rounded-lg border border-slate-200 px-3 py-2 text-sm text-slate-700 hover:bg-slate-50">
            <RotateCcw className="h-4 w-4" aria-hidden /> Revino la implicit
          </button>
        ) : null}
        <button type="button" onClick={() => void save()} disabled={isSaving("save")} className="inline-flex items-center gap-1 rounded-lg bg-indigo-600 px-3 py-2 text-sm font-medium text-white disabled:opacity-50">
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </button>
      </div>
      <label className="block text-sm">
        <span className="mb-1 block font-medium text-slate-700">Titlu</span>
        <input value={draft.title} onChange={(e) => setDraft((d) => ({ ...d, title: e.target.value }))} className={input} />
      </label>
      <label className="block text-sm">
        <span className="mb-1 block font-medium text-slate-700">Rezumat (1 frază)</span>
        <input value={draft.summary} onChange={(e) => setDraft((d) => ({ ...d, summary: e.target.value }))} className={input} />
      </label>
      <ol className="space-y-3">
        {draft.blocks.map((block, i) => (
          <li key={i} className="rounded-xl border border-slate-200 bg-white p-3" data-testid="doc-block">
            <div className="mb-2 flex items-center gap-1">
              <span className="flex-1 text-xs font-semibold uppercase tracking-wide text-slate-500">{docBlockLabel(block.type)}</span>
              <button type="button" aria-label="Mută în sus" onClick={() => setBlocks(moveBlock(draft.blocks, i, -1))} className="rounded p-1 text-slate-400 hover:bg-slate-100">
                <ArrowUp className="h-4 w-4" />
              </button>
              <button type="button" aria-label="Mută în jos" onClick={() => setBlocks(moveBlock(draft.blocks, i, 1))} className="rounded p-1 text-slate-400 hover:bg-slate-100">
                <ArrowDown className="h-4 w-4" />
              </button>
              <button type="button" aria-label="Șterge blocul" onClick={() => setBlocks(removeAt(draft.blocks, i))} className="rounded p-1 text-slate-400 hover:bg-red-50 hover:text-red-600">
                <Trash2 className="h-4 w-4" />
              </button>
            </div>
            <BlockEditor block={block} onChange={(b) => setBlocks(draft.blocks.map((x, j) => (j === i ? b : x)))} />
          </li>
        ))}
      </ol>
      <div className="flex flex-wrap gap-2">
        {docBlockKinds.map((k) => (
          <button key={k.kind} type="button" onClick={() => setBlocks([...draft.blocks, k.create()])} className="inline-flex items-center gap-1 rounded-lg border border-dashed border-slate-300 px-2 py-1 text-xs text-slate-600 hover:border-indigo-400 hover:text-indigo-700">
            <Plus className="h-3.5 w-3.5" aria-hidden /> {k.label}
          </button>
        ))}
      </div>
      <p className="text-xs text-slate-500">
        Câmpurile de text acceptă **bold** și [text](/ruta) pentru linkuri.
      </p>
    </div>
  );
}

/** The article list and the editor, fetched for platform admins only. */
export function DocsEditorBody() {
  const [search, setSearch] = useState("");
  const [route, setRoute] = useState<string | null>(null);
  const list = useQuery({ queryKey: ADMIN_LIST_KEY, queryFn: docsApi.adminList, staleTime: 60_000, retry: false });
  const articles = builtInHelpArticles();
  const byRoute = useMemo(() => new Map((list.data ?? []).map((o) => [o.route, o])), [list.data]);
  const shown = filterDocArticles(articles, search);
  const selected = route ? articles.find((a) => a.route === route) : undefined;

  return (
    <div className="grid gap-5 lg:grid-cols-[18rem_1fr]">
      <aside className="rounded-xl border border-slate-200 bg-white">
        <label className="flex items-center gap-2 border-b border-slate-100 px-3">
          <Search className="h-4 w-4 text-slate-400" aria-hidden />
          <input value={search} onChange={(e) => setSearch(e.target.value)} placeholder="Caută articol…" className="h-10 min-w-0 flex-1 bg-transparent text-sm outline-none" />
        </label>
        <ul className="max-h-[70vh] overflow-y-auto p-1">
          {shown.map((a) => {
            const Icon = resolveIcon(a.icon);
            return (
              <li key={a.route}>
                <button
                  type="button"
                  onClick={() => setRoute(a.route)}
                  aria-current={a.route === route ? "true" : undefined}
                  className={`flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-sm ${a.route === route ? "bg-indigo-50 text-indigo-700" : "text-slate-700 hover:bg-slate-50"}`}
                >
                  <Icon className="h-4 w-4 shrink-0 text-slate-400" aria-hidden />
                  <span className="min-w-0 flex-1 truncate">{a.title}</span>
                  {byRoute.has(a.route) ? <span className="rounded bg-amber-100 px-1.5 text-[10px] font-medium text-amber-800">modificat</span> : null}
                </button>
              </li>
            );
          })}
        </ul>
      </aside>
      <section className="min-w-0 rounded-xl border border-slate-200 bg-slate-50/50 p-4">
        {gateReads([list], { loading: null }) ??
          (selected && !list.isPending ? (
            <Editor key={`${selected.route}:${byRoute.get(selected.route)?.updated_at ?? "built-in"}`} article={selected} override={byRoute.get(selected.route)} />
          ) : (
            <p className="py-16 text-center text-sm text-slate-500">Alege un articol din stânga pentru a-l edita.</p>
          ))}
      </section>
    </div>
  );
}
