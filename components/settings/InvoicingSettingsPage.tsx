"use client";

import { useEffect, useState } from "react";
import { useRouter, useSearchParams } from "next/navigation";
import { useQuery } from "@tanstack/react-query";
import { allSeriesQueryKey, seriesApi } from "@/lib/api/series";
import { nextSeriesOfKind, seriesNextNumber } from "@/lib/sales/numbering";
import { documentTypeRows } from "./document-types";
import { InvoiceBrandingDialog } from "./InvoiceBrandingDialog";
import { InvoicingSettingsDialog } from "./InvoicingSettingsDialog";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { gateReads } from "@/components/ui/read-gate";
import { SeriesDialog } from "./SeriesDialog";
import { SettingsPageHeader } from "./SettingsPageHeader";
import { SettingsRow } from "./SettingsRow";
import { SettingsSection } from "./SettingsSection";

type Open = "invoicing" | "branding" | "series" | null;

// The reminders sit at the foot of the page; their card follows the first paint.
const remindersCard = onDemand(() => import("./reminders/DocumentRemindersCard"));

/** "/setari/facturare": invoicing settings, the invoice's look and the numbering series. */
export function InvoicingSettingsPage() {
  const router = useRouter();
  const searchParams = useSearchParams();
  const [open, setOpen] = useState<Open>(null);
  const series = useQuery({ queryKey: allSeriesQueryKey, queryFn: () => seriesApi.list() });
  const DocumentRemindersCard = useOnDemand(remindersCard, true)?.DocumentRemindersCard;

  // Arriving from a preview's "Schimbă model factură" (or the settings index) opens the branding dialog.
  useEffect(() => {
    if (searchParams.get("personalizare") === "1") {
      setOpen("branding");
      router.replace("/setari/facturare");
    }
  }, [searchParams, router]);

  const close = () => setOpen(null);
  return (
    <div className="space-y-4">
      <SettingsPageHeader
        title="Facturare & documente"
        description="Setări de facturare, personalizarea documentelor, seriile/registrele și mementourile."
      />
      <SettingsSection title="Facturare">
        <SettingsRow title="Setări facturare" onClick={() => setOpen("invoicing")} />
        <SettingsRow title="Personalizare factură" onClick={() => setOpen("branding")} />
        <SettingsRow title="Gestiuni, centre cost, categorii articol" comingSoon />
      </SettingsSection>
      <SettingsSection title="Serii / Registre">
        {gateReads([series]) ??
          documentTypeRows.map((row) => {
            const next = nextSeriesOfKind(series.data ?? [], row.type);
            return (
              <div key={row.type} className="flex items-center justify-between gap-4 py-3">
                <div>
                  <p className="text-sm font-medium text-slate-900">Serie și număr — {row.label}</p>
                  <p className="text-sm text-slate-600">{next ? `Următorul: ${seriesNextNumber(next)}` : `Implicit: ${row.overviewFallback} (neconfigurat)`}</p>
                </div>
                <button
                  type="button"
                  onClick={() => setOpen("series")}
                  className="shrink-0 rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50"
                >
                  {next ? `Serie: ${next.code}` : "Setează serie"}
                </button>
              </div>
            );
          })}
        <div className="py-3">
          <button type="button" onClick={() => setOpen("series")} className="text-sm font-medium text-indigo-700 hover:underline">
            Editează toate seriile
          </button>
        </div>
      </SettingsSection>
      <SettingsSection title="Memento documente" description="Promemorii pentru facturi, proforme, oferte și contracte.">
        {DocumentRemindersCard ? <DocumentRemindersCard /> : <p className="py-3 text-sm text-slate-600">Se încarcă…</p>}
      </SettingsSection>

      <InvoicingSettingsDialog open={open === "invoicing"} onClose={close} />
      <InvoiceBrandingDialog open={open === "branding"} onClose={close} />
      <SeriesDialog open={open === "series"} onClose={close} />
    </div>
  );
}
