"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Handshake } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { DialogActions, Field, inputClass } from "@/components/purchases/page-parts";
import { carriersApi } from "@/lib/api/carriers";
import type { Trip } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { carrierOptionText } from "@/lib/transport/carriers";
import { invalidateKeys } from "./parts";

export function SubcontractModal({ trip, onClose }: { trip: Pick<Trip, "id" | "code">; onClose: () => void }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [carrierId, setCarrierId] = useState("");
  const [cost, setCost] = useState("");
  const { saving, runSave } = useSaveAction();
  const carriers = useQuery({ queryKey: ["carriers-picker", companyId], queryFn: () => carriersApi.list({ limit: 500 }), enabled: companyId !== null });

  const save = () =>
    runSave(async (done) => {
      await carriersApi.subcontract(trip.id, Number(carrierId), Number(cost));
      done("Cursă subcontractată.");
      await invalidateKeys(queryClient, ["transport-trips"]);
      onClose();
    }, "Eroare.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Subcontractează cursa ${trip.code}`}
      reads={[carriers]}
      description="Alocă unui transportator extern. Costul intră în profitul cursei."
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!carrierId || cost === "" || saving}>
          <Handshake className="h-4 w-4" aria-hidden /> Subcontractează
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <Field label="Transportator">
          <select className={inputClass} value={carrierId} onChange={(e) => setCarrierId(e.target.value)}>
            <option value="">— alege transportator —</option>
            {carriers.data?.items.map((c) => (
              <option key={c.id} value={c.id}>
                {carrierOptionText(c)}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Cost subcontractare (RON)">
          <input className={inputClass} type="number" value={cost} onChange={(e) => setCost(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}
