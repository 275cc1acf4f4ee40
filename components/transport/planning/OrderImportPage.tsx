"use client";

import { useState } from "react";
import { FileUp, Sparkles } from "lucide-react";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { ORDER_DRAFT_FIELDS, orderIntakeApi, type OrderDraft, type OrderDraftField } from "@/lib/api/transport-quotes";
import { useAuthStore } from "@/lib/auth/store";
import { base64Of } from "@/lib/transport/planning";

type DraftTexts = Record<OrderDraftField, string>;

const toTexts = (draft: OrderDraft): DraftTexts =>
  Object.fromEntries(ORDER_DRAFT_FIELDS.map(([key]) => [key, draft[key] === null || draft[key] === undefined ? "" : String(draft[key])])) as DraftTexts;

export function OrderImportPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [text, setText] = useState("");
  const [draft, setDraft] = useState<DraftTexts | null>(null);
  const { saving, runSave } = useSaveAction();
  const extract = (body: { text: string } | { pdf_base64: string; text: string }) =>
    runSave(async (done) => {
      const answer = await orderIntakeApi.extract(body);
      setDraft(toTexts(answer.draft ?? {}));
      done(`Comandă extrasă cu ${answer.model_id || "AI"}.`);
    }, "Eroare extragere.");
  const onFile = async (file: File | undefined) => {
    if (!file) return;
    if (file.type === "application/pdf") {
      await extract({ pdf_base64: base64Of(new Uint8Array(await file.arrayBuffer())), text });
    } else {
      setText(await file.text());
    }
  };
  if (companyId === null) return <p className="text-sm text-slate-500">Selectați o firmă.</p>;
  return (
    <div className="space-y-4">
      <PageHeader title="Import comandă (AI)" subtitle="Lipește emailul de comandă sau încarcă PDF-ul — AI-ul extrage datele cursei." />
      <div className="grid gap-4 lg:grid-cols-2">
        <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <label className={`${buttonClass.secondary} cursor-pointer`}>
            <FileUp className="h-4 w-4" aria-hidden /> Încarcă PDF / fișier
            <input
              type="file"
              accept=".pdf,.txt,.eml"
              className="sr-only"
              aria-label="Încarcă PDF / fișier"
              onChange={(e) => {
                void onFile(e.target.files?.[0]);
                e.target.value = "";
              }}
            />
          </label>
          <textarea aria-label="Textul comenzii" className={`${inputClass} h-64`} placeholder="…sau lipește textul comenzii aici" value={text} onChange={(e) => setText(e.target.value)} />
          <button type="button" className={buttonClass.primary} disabled={!text.trim() || saving} onClick={() => void extract({ text })}>
            <Sparkles className="h-4 w-4" aria-hidden /> Extrage cu AI
          </button>
          <p className="text-xs text-slate-500">Apelul AI e taxat ca SMS (necesită AI activat în Setări).</p>
        </section>
        <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="font-semibold">Draft cursă extras</h2>
          {draft ? (
            <>
              <div className="grid gap-2 sm:grid-cols-2">
                {ORDER_DRAFT_FIELDS.map(([key, label]) => (
                  <Field key={key} label={label}>
                    <input className={inputClass} value={draft[key]} onChange={(e) => setDraft({ ...draft, [key]: e.target.value })} />
                  </Field>
                ))}
              </div>
              <p className="text-xs text-slate-500">Verifică datele și creează cursa/devizul în pagina Devize.</p>
            </>
          ) : (
            <p className="text-sm text-slate-500">Niciun draft încă. Extrage o comandă în stânga.</p>
          )}
        </section>
      </div>
    </div>
  );
}
