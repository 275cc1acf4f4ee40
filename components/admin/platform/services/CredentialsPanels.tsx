"use client";

import { credentialsState, typedPair } from "@/lib/admin/platform-services";
import { platformOpenBankingApi, platformSatelliteApi, type CredentialsStatus } from "@/lib/api/platform-services";
import { gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, PanelForm, SecretInput, formatDateTime, primaryButton, secondaryButton, useSettingsPanel } from "../shared";

type Api = {
  get: () => Promise<CredentialsStatus>;
  save: (body: Record<string, unknown> & { is_active: boolean }) => Promise<unknown>;
  test: () => Promise<{ message?: string }>;
};

interface PanelSpec {
  queryKey: string;
  api: Api;
  title: string;
  intro: string;
  first: { key: string; label: string };
  second: { key: string; label: string; rows?: number; shape?: string };
  activeLabel: string;
  saved: string;
  link: { href: string; label: string };
}

const toForm = (s: CredentialsStatus | undefined) => ({ first: "", second: "", is_active: s?.is_active ?? false });

function CredentialsPanel({ spec }: { spec: PanelSpec }) {
  const key = [spec.queryKey];
  const { status, form, set, saving, save: savePanel, busy, call } = useSettingsPanel(key, () => spec.api.get(), toForm);
  const s = status.data;

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  const save = () =>
    savePanel(
      () =>
        spec.api.save({ is_active: form.is_active, ...typedPair(spec.first.key, form.first, spec.second.key, form.second) }),
      { first: "", second: "" },
      spec.saved,
    );

  const stored = s?.credentials_set ?? false;
  return (
    <PanelForm title={spec.title} onSave={() => void save()}>
      <p className="text-sm text-slate-600">{spec.intro}</p>
      <p className="text-sm text-slate-700">
        {`Stare: ${credentialsState(s)}`}
        {s?.last_verified_at ? ` · verificat ultima dată: ${formatDateTime(s.last_verified_at)}` : null}
      </p>
      <SecretInput label={spec.first.label} value={form.first} stored={stored} onChange={(v) => set({ first: v })} />
      <SecretInput label={spec.second.label} rows={spec.second.rows} shape={spec.second.shape} value={form.second} stored={stored} onChange={(v) => set({ second: v })} />
      <Check label={spec.activeLabel} checked={form.is_active} onChange={(v) => set({ is_active: v })} />
      <div className="flex flex-wrap items-center gap-2">
        <button type="submit" className={primaryButton} disabled={saving}>
          Salvează
        </button>
        {stored ? (
          <button type="button" className={secondaryButton} disabled={busy} onClick={() => void call(() => spec.api.test(), "Test eșuat.")}>
            Testează conexiunea
          </button>
        ) : null}
        <a href={spec.link.href} target="_blank" rel="noopener noreferrer" className="text-sm text-indigo-700 hover:underline">
          {spec.link.label}
        </a>
      </div>
    </PanelForm>
  );
}

const satellite: PanelSpec = {
  queryKey: "admin-platform-satellite",
  api: platformSatelliteApi as Api,
  title: "Satelit NDVI/NDRE (platformă)",
  intro: "Un singur cont Copernicus Data Space servește indicii de vegetație Sentinel-2 fiecărei firme cu modulul de agricultură (credențiale client OAuth).",
  first: { key: "client_id", label: "Client ID" },
  second: { key: "client_secret", label: "Client Secret" },
  activeLabel: "Activează monitorizarea satelitară pentru toți tenanții",
  saved: "Configurare satelit salvată.",
  link: { href: "https://dataspace.copernicus.eu/", label: "Cont gratuit și client OAuth Copernicus" },
};

const openBanking: PanelSpec = {
  queryKey: "admin-platform-enablebanking",
  api: platformOpenBankingApi as Api,
  title: "Open Banking (Enable Banking)",
  intro: "O singură aplicație Enable Banking servește toți tenanții, care își conectează băncile prin consimțământ PSD2 ca extrasele să ajungă în plăți; furnizorul este terțul licențiat.",
  first: { key: "application_id", label: "Application ID" },
  second: { key: "private_key", label: "Cheie privată (PEM)", rows: 6, shape: "-----BEGIN PRIVATE KEY-----\nMIIEv…\n-----END PRIVATE KEY-----" },
  activeLabel: "Activează Open Banking pentru toți tenanții",
  saved: "Configurare Open Banking salvată.",
  link: { href: "https://enablebanking.com/docs/api/reference/", label: "Ghid de început (aplicație și cheie RSA)" },
};

export function PlatformSatellitePanel() {
  return (
    <AdminGate>
      <CredentialsPanel spec={satellite} />
    </AdminGate>
  );
}

export function PlatformOpenBankingPanel() {
  return (
    <AdminGate>
      <CredentialsPanel spec={openBanking} />
    </AdminGate>
  );
}
