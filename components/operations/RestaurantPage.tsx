"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { buttonClass, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { restaurantApi, type RestaurantTable } from "@/lib/api/restaurant";
import { useAuthStore } from "@/lib/auth/store";
import { ModuleSwitch } from "./ModuleSwitch";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

function Tables() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const tables = useQuery({ queryKey: ["restaurant-tables", companyId], queryFn: () => restaurantApi.listTables() });
  const [name, setName] = useState("");
  const { saving, runSave } = useSaveAction();
  const refetch = () => queryClient.invalidateQueries({ queryKey: ["restaurant-tables"] });
  const add = () =>
    runSave(async (done) => {
      await restaurantApi.createTable({ name: name.trim() });
      done("Masă adăugată.");
      setName("");
      await refetch();
    }, "Eroare.");
  const open = async (t: RestaurantTable) => {
    await saveAndTell(async (done) => {
      await restaurantApi.openOrder(t.id);
      done("Comandă deschisă.");
      await refetch();
    }, "Eroare.");
  };
  const list = tables.data ?? [];
  return (
    <div className="space-y-4">
      <div className="flex max-w-md gap-2">
        <input aria-label="Nume masă" placeholder="Nume masă" className={inputClass} value={name} onChange={(e) => setName(e.target.value)} />
        <button type="button" className={buttonClass.primary} disabled={!name.trim() || saving} onClick={() => void add()}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă
        </button>
      </div>
      {failedRead(tables) ? (
        <ReadFailure error={tables.error} onRetry={() => tables.refetch()} />
      ) : tables.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : list.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio masă. Adăugați una.</p>
      ) : (
        <div className="grid grid-cols-2 gap-3 sm:grid-cols-4 lg:grid-cols-6">
          {list.map((t) => {
            const busy = t.open_order_id !== null;
            return (
              <button
                key={t.id}
                type="button"
                data-testid="table-tile"
                onClick={() => void open(t)}
                className={`rounded-xl border p-3 text-left ${busy ? "border-amber-300 bg-amber-50" : "border-slate-200 bg-white hover:bg-slate-50"}`}
              >
                <span className="block font-medium">{t.name}</span>
                <span className="block text-xs text-slate-600">{t.seats} locuri</span>
                <span className={`block text-xs font-medium ${busy ? "text-amber-800" : "text-emerald-700"}`}>{busy ? "ocupată" : "liberă"}</span>
              </button>
            );
          })}
        </div>
      )}
      <p className="text-xs text-slate-500">Fundație: mese + comenzi + stații servire. Notă de plată / bon fiscal prin modulul POS.</p>
    </div>
  );
}

export function RestaurantPage() {
  return (
    <ModuleSwitch module="restaurant" queryKey="restaurant-module" status={() => restaurantApi.moduleStatus()} enable={() => restaurantApi.toggleModule(true)}>
      <div className="space-y-4">
        <PageHeader title="Mese" />
        <Tables />
      </div>
    </ModuleSwitch>
  );
}
