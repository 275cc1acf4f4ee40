"use client";

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Switch } from "@/components/documents/Switch";
import { agriModuleApi, moduleStatusQueryKey, transportModuleApi, type ModuleSwitchApi } from "@/lib/api/modules";
import { useAuthStore } from "@/lib/auth/store";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

interface ModuleMember {
  module: "transport" | "agricultura";
  api: ModuleSwitchApi;
  title: string;
  description: string;
  /** The toast's module name. */
  name: string;
  features: Array<[key: string, label: string]>;
}

export const moduleMembers: Record<"transport" | "agricultura", ModuleMember> = {
  transport: {
    module: "transport",
    api: transportModuleApi,
    title: "Rutora (TMS + Flotă)",
    description:
      "Management transport: flotă, șoferi, curse, dispecerat, tracking GPS, telemetrie CAN/FMS și conformitate legală (ITP, RCA, tahograf, licențe).",
    name: "Transport",
    features: [
      ["tracking", "Tracking GPS live"],
      ["telematics_can", "Telemetrie CAN/FMS (combustibil, motor)"],
      ["driver_app", "Aplicație șofer"],
      ["compliance", "Conformitate legală (ITP/RCA/tahograf)"],
      ["cargo_security", "Securitate marfă (senzori ușă + video) — emite dosar TAPA"],
      ["public_api", "API public + webhooks"],
    ],
  },
  agricultura: {
    module: "agricultura",
    api: agriModuleApi,
    title: "Agricultură (FMIS)",
    description:
      "Sistem de management al fermei: parcele, culturi, lucrări agricole, inputuri și stoc, utilaje, costuri și rapoarte pe câmp. Trasabilitate, hărți GIS, meteo, satelit și senzori IoT vin pe felii.",
    name: "Agricultură",
    features: [
      ["fmis", "FMIS — parcele, culturi, lucrări, inputuri, utilaje, costuri"],
      ["traceability", "Trasabilitate (loturi producție + QR + jurnal)"],
      ["gis", "Hărți GIS și cartografiere parcele"],
      ["weather_dss", "Meteo & alerte (DSS) — necesită integrare provider"],
      ["satellite", "Monitorizare satelitară NDVI/NDRE — necesită integrare"],
      ["iot", "Senzori IoT (sol, temperatură, umiditate) — necesită integrare"],
    ],
  },
};

/** One switchable module: its main switch and, while on, its features. */
export function ModuleSwitchCard({ member: which }: { member: "transport" | "agricultura" }) {
  const member = moduleMembers[which];
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const key = moduleStatusQueryKey(member.module, companyId);
  const status = useQuery({
    queryKey: key,
    queryFn: () => member.api.status(),
    enabled: companyId !== null && companyId !== undefined,
    staleTime: 60_000,
    retry: false,
  });
  // "module" is the module's own switch; "feature", any of its options.
  const actions = useSaveAction<"module" | "feature">();
  const toggling = actions.isSaving("module");
  const savingFeature = actions.isSaving("feature");
  const enabled = status.data?.enabled === true;
  const features = status.data?.features ?? {};

  const toggle = (next: boolean) =>
    actions.runSave(
      async (done) => {
        const answer = await member.api.toggle(next);
        done(answer?.enabled ? `Modul ${member.name} activat.` : `Modul ${member.name} dezactivat.`);
        await queryClient.invalidateQueries({ queryKey: key });
      },
      "Eroare la actualizare modul.",
      undefined,
      "module",
    );

  const toggleFeature = (feature: string, value: boolean) =>
    actions.runSave(
      async () => {
        await member.api.toggle(true, { [feature]: value });
        await queryClient.invalidateQueries({ queryKey: key });
      },
      "Eroare la actualizare opțiune.",
      undefined,
      "feature",
    );

  return (
    <div className="py-3" data-module={member.module}>
      <div className="flex items-start justify-between gap-4">
        <div className="min-w-0">
          <p className="text-sm font-medium text-slate-900">
            {member.title}
            {enabled ? <span className="ml-2 rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-medium text-emerald-800"> Activ</span> : null}
          </p>
          <p className="text-sm text-slate-600">{member.description}</p>
        </div>
        {/* Unread, the switch would show the module off, and pressing it would switch it on. */}
        {gateReads([status], { loading: null }) ?? (
          <button
            type="button"
            role="switch"
            aria-checked={enabled}
            aria-label={member.title}
            disabled={status.isLoading || toggling}
            onClick={() => void toggle(!enabled)}
            className={`relative mt-1 h-5 w-9 shrink-0 rounded-full transition-colors disabled:opacity-50 ${enabled ? "bg-emerald-600" : "bg-slate-300"}`}
          >
            <span className={`absolute top-0.5 h-4 w-4 rounded-full bg-white transition-all ${enabled ? "left-4" : "left-0.5"}`} />
          </button>
        )}
      </div>
      {enabled ? (
        <div className="mt-2 rounded-lg bg-slate-50 px-3 py-2">
          <p className="text-xs font-semibold uppercase tracking-wide text-slate-500">Funcționalități</p>
          {member.features.map(([feature, label]) => (
            <Switch
              key={feature}
              label={label}
              checked={features[feature] === true}
              disabled={savingFeature}
              onChange={(value) => void toggleFeature(feature, value)}
            />
          ))}
        </div>
      ) : null}
    </div>
  );
}
