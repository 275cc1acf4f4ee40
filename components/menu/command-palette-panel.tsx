"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import { useRouter } from "next/navigation";
import * as Dialog from "@radix-ui/react-dialog";
import { useQuery } from "@tanstack/react-query";
import { BookText, CornerDownRight, Search, Sparkles } from "lucide-react";
import { searchApi } from "@/lib/api/search";
import { useAuthStore } from "@/lib/auth/store";
import { searchHelp } from "@/lib/help/help-model";
import { useHelpOverrides } from "@/lib/help/use-help-overrides";
import {
  HELP_RESULT_COUNT,
  SEARCH_DEBOUNCE_MS,
  buildPaletteRows,
  isNavigable,
  moveSelection,
  shouldSearchServer,
  type PaletteRow,
} from "@/lib/menu/palette";
import { quickActions } from "@/lib/menu/quick-actions";
import { useMenuSections } from "@/lib/menu/use-menu-sections";
import "@/lib/help/curated-loaded";

const SEARCH_FRESH_MS = 30_000;
const FOCUS_DELAY_MS = 30;

function useDebounced(value: string, delayMs: number): string {
  const [debounced, setDebounced] = useState(value);
  useEffect(() => {
    const timer = window.setTimeout(() => setDebounced(value), delayMs);
    return () => window.clearTimeout(timer);
  }, [value, delayMs]);
  return debounced;
}

function RowIcon({ row }: { row: PaletteRow }) {
  const entryIcon = row.entry && "icon" in row.entry ? row.entry.icon : undefined;
  const Icon = row.kind === "assistant" ? Sparkles : row.kind === "doc" ? BookText : entryIcon ?? CornerDownRight;
  return <Icon className="h-4 w-4 shrink-0 text-slate-400" aria-hidden />;
}

export interface CommandPalettePanelProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Hands a question to the assistant dock. */
  onAskAssistant?: (question: string) => void;
}

/** The palette itself: search over actions, the menu, the service's records, the help and the assistant. */
export function CommandPalettePanel({ open, onOpenChange: setOpen, onAskAssistant }: CommandPalettePanelProps) {
  const router = useRouter();
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const { paletteEntries } = useMenuSections();
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  // Every opening starts from an empty query, with the caret in the field.
  useEffect(() => {
    if (!open) return;
    setQuery("");
    setSelected(0);
    const timer = window.setTimeout(() => inputRef.current?.focus(), FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [open]);

  const trimmed = query.trim();
  const debounced = useDebounced(trimmed, SEARCH_DEBOUNCE_MS);
  const serverSearch = useQuery({
    queryKey: ["global-search", companyId, debounced],
    queryFn: ({ signal }) => searchApi.search(debounced, { signal }),
    enabled: open && shouldSearchServer(debounced),
    staleTime: SEARCH_FRESH_MS,
    retry: false,
  });
  const hits = shouldSearchServer(trimmed) && debounced === trimmed && Array.isArray(serverSearch.data) ? serverSearch.data : undefined;

  // The operators' rewrites, shared with the help drawer and the help centre.
  const overrides = useHelpOverrides(open);

  const rows = useMemo(() => {
    const helpHits = searchHelp(trimmed, HELP_RESULT_COUNT).map(({ article }) => ({
      title: article.title,
      summary: article.summary,
      slug: article.slug,
    }));
    return buildPaletteRows({
      query: trimmed,
      quickActions,
      navigation: paletteEntries,
      searchHits: hits?.map((h) => ({ label: h.label, type: h.type, sublabel: h.sublabel ?? undefined, href: h.href })),
      helpHits,
    });
  }, [trimmed, paletteEntries, hits, overrides]); // eslint-disable-line react-hooks/exhaustive-deps

  // The selection returns to the first row whenever the query or the results change.
  useEffect(() => setSelected(0), [trimmed, hits]);

  useEffect(() => {
    listRef.current?.querySelector<HTMLElement>(`[data-index="${selected}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  const run = (row: PaletteRow | undefined) => {
    if (!row) return;
    if (row.kind === "assistant") {
      onAskAssistant?.(trimmed);
      setOpen(false);
      return;
    }
    if (!isNavigable(row)) return;
    setOpen(false);
    router.push(row.href);
  };

  const searching = shouldSearchServer(trimmed) && (debounced !== trimmed || serverSearch.isFetching);

  let lastSection = "";
  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[85] bg-slate-900/40" />
        <Dialog.Content
          aria-describedby={undefined}
          onOpenAutoFocus={(e) => e.preventDefault()}
          className="fixed left-1/2 top-[10vh] z-[86] w-[calc(100%-2rem)] max-w-xl -translate-x-1/2 overflow-hidden rounded-xl bg-white shadow-2xl"
        >
          <Dialog.Title className="sr-only">Căutare</Dialog.Title>
          <div className="flex items-center gap-2 border-b border-slate-200 px-4">
            <Search className="h-4 w-4 text-slate-400" aria-hidden />
            <input
              ref={inputRef}
              value={query}
              onChange={(e) => setQuery(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "ArrowDown") {
                  e.preventDefault();
                  setSelected((s) => moveSelection(s, 1, rows.length));
                } else if (e.key === "ArrowUp") {
                  e.preventDefault();
                  setSelected((s) => moveSelection(s, -1, rows.length));
                } else if (e.key === "Enter") {
                  e.preventDefault();
                  run(rows[selected]);
                }
              }}
              placeholder="Caută orice: pagini, acțiuni, clienți, facturi, produse..."
              aria-label="Caută"
              role="combobox"
              aria-expanded
              aria-controls="command-palette-rows"
              aria-activedescendant={rows[selected] ? `palette-row-${selected}` : undefined}
              className="h-12 flex-1 bg-transparent text-sm outline-none"
            />
          </div>
          <div ref={listRef} id="command-palette-rows" role="listbox" className="max-h-[60vh] overflow-y-auto p-2">
            {rows.length === 0 ? (
              <p className="px-3 py-6 text-center text-sm text-slate-500">{searching ? "Se caută..." : "Niciun rezultat."}</p>
            ) : (
              rows.map((row, index) => {
                const heading = row.section !== lastSection ? row.section : null;
                lastSection = row.section;
                return (
                  <div key={row.id}>
                    {heading ? <p className="px-3 pb-1 pt-2 text-[11px] font-semibold uppercase tracking-wide text-slate-400">{heading}</p> : null}
                    <div
                      id={`palette-row-${index}`}
                      role="option"
                      aria-selected={index === selected}
                      data-index={index}
                      onMouseEnter={() => setSelected(index)}
                      onClick={() => run(row)}
                      className={`flex cursor-pointer items-center gap-3 rounded-lg px-3 py-2 ${index === selected ? "bg-slate-100" : ""}`}
                    >
                      <RowIcon row={row} />
                      <div className="min-w-0 flex-1">
                        <p className="truncate text-sm text-slate-900">{row.label}</p>
                        {row.sublabel ? <p className="truncate text-xs text-slate-500">{row.sublabel}</p> : null}
                      </div>
                    </div>
                  </div>
                );
              })
            )}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
