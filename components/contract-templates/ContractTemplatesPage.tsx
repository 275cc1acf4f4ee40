"use client";

import { useState } from "react";
import { useRouter } from "next/navigation";
import { useQuery } from "@tanstack/react-query";
import { Star } from "lucide-react";
import { toast } from "sonner";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { SearchField } from "@/components/ui/search-field";
import { contractTemplatesApi, type ContractTemplate } from "@/lib/api/contracts";
import { filterTemplates, templateCategories, templateCategoryLabel } from "@/lib/contracts/templates";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

export function ContractTemplatesPage() {
  const router = useRouter();
  const [category, setCategory] = useState("");
  const [search, setSearch] = useState("");
  const [open, setOpen] = useState<ContractTemplate | null>(null);
  const templates = useQuery({
    queryKey: ["contract-templates", category || "all"],
    queryFn: () => contractTemplatesApi.list({ is_active: true, category: category || undefined }),
    staleTime: 300_000,
  });
  const all = templates.data?.items ?? [];
  const shown = filterTemplates(all, search);

  const use = (t: ContractTemplate) => {
    toast.info(`Șablon "${t.name}" selectat — completează datele clientului.`);
    setOpen(null);
    router.push(`/contracte?template=${encodeURIComponent(String(t.id))}`);
  };

  return (
    <div className="space-y-4">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">Șabloane contracte</h1>
        <p className="text-sm text-slate-600">Alege un șablon și creează rapid un contract nou pre-completat.</p>
      </header>
      <div className="flex flex-wrap gap-2">
        <SearchField className="relative block min-w-64 flex-1" value={search} onChange={setSearch} placeholder="Caută în șabloane..." label="Caută în șabloane" />
        <select aria-label="Categorie" className={`${inputClass} w-auto`} value={category} onChange={(e) => setCategory(e.target.value)}>
          {templateCategories.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </div>
      {failedRead(templates) ? (
        <ReadFailure error={templates.error} onRetry={() => templates.refetch()} />
      ) : templates.isLoading ? (
        <p className="text-sm text-slate-600">Se încarcă șabloanele...</p>
      ) : all.length === 0 ? (
        <p className="text-sm text-slate-600">Niciun șablon încă. Creează unul mai întâi sau importă din librărie.</p>
      ) : shown.length === 0 ? (
        <p className="text-sm text-slate-600">Niciun șablon găsit cu filtrele curente.</p>
      ) : (
        <ul className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {shown.map((t) => (
            <li key={t.id}>
              <button type="button" onClick={() => setOpen(t)} className="block h-full w-full rounded-xl border border-slate-200 bg-white p-3 text-left hover:shadow">
                <div className="flex items-center justify-between text-xs">
                  <span className="rounded bg-slate-100 px-1.5 text-slate-700">{templateCategoryLabel(t.category)}</span>
                  {(t.usage_count ?? 0) > 0 ? (
                    <span className="inline-flex items-center gap-0.5 text-amber-600">
                      <Star className="h-3 w-3" aria-hidden /> {t.usage_count}
                    </span>
                  ) : null}
                </div>
                <p className="mt-1 font-medium text-slate-900">{t.name}</p>
                {t.description ? <p className="line-clamp-2 text-sm text-slate-600">{t.description}</p> : null}
                <p className="mt-1 line-clamp-3 font-mono text-xs text-slate-500">{t.preview_text || "Fără preview disponibil."}</p>
              </button>
            </li>
          ))}
        </ul>
      )}
      {open ? (
        <PanelDialog
          open
          onClose={() => setOpen(null)}
          title={open.name}
          size="lg"
          footer={
            <>
              <button type="button" className={secondaryButton} onClick={() => setOpen(null)}>
                Închide
              </button>
              <button type="button" className={primaryButton} onClick={() => use(open)}>
                Folosește acest șablon
              </button>
            </>
          }
        >
          <div className="space-y-3 text-sm">
            <p className="text-slate-600">
              {templateCategoryLabel(open.category)}
              {(open.usage_count ?? 0) > 0 ? ` • Folosit de ${open.usage_count} ori` : " • Nefolosit încă"}
            </p>
            {open.description ? <p>{open.description}</p> : null}
            <div>
              <h3 className="font-medium">Preview conținut</h3>
              <p className="whitespace-pre-wrap font-mono text-xs text-slate-700">{open.preview_text || "Fără preview disponibil."}</p>
            </div>
            {Object.keys(open.default_variables ?? {}).length > 0 ? (
              <div>
                <h3 className="font-medium">Variabile substituite automat</h3>
                <p className="flex flex-wrap gap-1">
                  {Object.keys(open.default_variables ?? {}).map((key) => (
                    <code key={key} className="rounded bg-slate-100 px-1 text-xs">{`{{${key}}}`}</code>
                  ))}
                </p>
              </div>
            ) : null}
          </div>
        </PanelDialog>
      ) : null}
    </div>
  );
}
