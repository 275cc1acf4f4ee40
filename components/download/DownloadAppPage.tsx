"use client";

import { useEffect, useState } from "react";
import { Bell, Cloud, Laptop, MonitorSmartphone, RefreshCw, ShieldCheck, Zap } from "lucide-react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { downloadConfig } from "@/lib/settings/download-config";
import { FALLBACK_VERSION, fetchManifestVersion, highlightedBadge, primaryDesktopButton, systemFromUserAgent, type VisitorSystem } from "@/lib/settings/download";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

const tiles = [
  { icon: Cloud, title: "Funcționează offline", text: "Creezi documente și lucrezi fără internet; totul se sincronizează automat când revii online." },
  { icon: Bell, title: "Notificări native", text: "Mesajele importante (facturi, scadențe, alerte) ajung direct pe desktop, chiar și cu fereastra închisă." },
  { icon: Zap, title: "Rapid și fluid", text: "Aplicație nativă, fără file de browser — pornește instant și se mișcă lin." },
  { icon: ShieldCheck, title: "Sigur, pe dispozitivul tău", text: "Datele locale sunt protejate și legate de sesiunea ta; tu alegi din Setări dacă păstrezi o copie offline." },
  { icon: RefreshCw, title: "Mereu la zi", text: "Aceeași aplicație pe care o știi din browser — actualizările vin automat." },
  { icon: MonitorSmartphone, title: "Pe toate dispozitivele", text: "Windows, macOS și Android (telefon și tabletă) acum; versiunea de iOS urmează." },
];

// The update page's code comes only inside the desktop program.
const updatePanel = onDemand(() => import("./DesktopUpdatePanel"));

/** "/descarca-aplicatia": the installers in a browser, the update page inside the desktop program. */
export function DownloadAppPage() {
  const [where, setWhere] = useState<{ desktop: boolean; system: VisitorSystem } | null>(null);
  useEffect(() => setWhere({ desktop: isDesktopShell(), system: systemFromUserAgent(navigator.userAgent ?? "") }), []);
  const panel = useOnDemand(updatePanel, where?.desktop === true);
  if (!where) return null;
  if (where.desktop) return panel ? <panel.DesktopUpdatePanel /> : null;
  return <BrowserDownloads system={where.system} />;
}

function BrowserDownloads({ system }: { system: VisitorSystem }) {
  const config = downloadConfig();
  const [version, setVersion] = useState(FALLBACK_VERSION);
  useEffect(() => {
    let live = true;
    void fetchManifestVersion(config.manifestUrl).then((v) => live && setVersion(v));
    return () => {
      live = false;
    };
  }, [config.manifestUrl]);

  const primary = primaryDesktopButton(system);
  const badge = highlightedBadge(system);
  const desktopButtons = [
    { key: "mac" as const, label: "macOS", ext: "dmg", url: config.macUrl },
    { key: "windows" as const, label: "Windows", ext: "exe", url: config.windowsUrl },
  ];
  const stores = [
    { key: "google-play" as const, small: "Disponibil pe", name: "Google Play", url: config.androidUrl },
    { key: "app-store" as const, small: "Descarcă din", name: "App Store", url: config.iosUrl },
  ];

  return (
    <div className="mx-auto max-w-4xl space-y-8 py-6">
      <section className="space-y-3 text-center">
        <p className="text-sm font-medium uppercase tracking-wide text-indigo-700">Aplicația desktop și mobil</p>
        <h1 className="text-3xl font-bold text-slate-900">LOM, acum nativ pe desktop și mobil</h1>
        <p className="mx-auto max-w-2xl text-slate-600">
          Toată afacerea ta, într-o aplicație rapidă pentru Windows, macOS și Android. Lucrează <mark className="bg-amber-100 px-0.5">și fără internet</mark>, primește
          notificări native și deschide-ți munca cu un singur click.
        </p>
        <div className="flex flex-wrap justify-center gap-3 pt-2">
          {desktopButtons.map((b) => {
            const style =
              primary === b.key
                ? "bg-indigo-600 text-white hover:bg-indigo-700"
                : "border border-slate-300 bg-white text-slate-800 hover:bg-slate-50";
            return b.url ? (
              <a key={b.key} href={b.url} data-primary={primary === b.key} className={`inline-flex items-center gap-2 rounded-lg px-5 py-3 text-sm font-semibold ${style}`}>
                <Laptop className="h-4 w-4" aria-hidden />
                {`Descarcă pentru ${b.label}`}
                <span className="text-xs font-normal opacity-80">{`.${b.ext} · v${version}`}</span>
              </a>
            ) : (
              <span key={b.key} title="Disponibil în curând" data-primary={primary === b.key} className={`inline-flex items-center gap-2 rounded-lg px-5 py-3 text-sm font-semibold opacity-60 ${style}`}>
                {b.label} <span className="text-xs">În curând</span>
              </span>
            );
          })}
        </div>
        <p className="text-xs text-slate-500">{`Versiune ${version} · Windows 10/11 și macOS 12 sau mai nou · gratuit pentru clienții LOM`}</p>
      </section>

      <section className="space-y-3 text-center">
        <h2 className="text-lg font-semibold text-slate-900">Pe telefon și tabletă</h2>
        <div className="flex flex-wrap justify-center gap-3">
          {stores.map((s) => {
            const style = `inline-flex flex-col items-start rounded-lg px-4 py-2 text-left ${badge === s.key ? "bg-slate-900 text-white ring-2 ring-indigo-500" : "bg-slate-800 text-white"}`;
            return s.url ? (
              <a key={s.key} href={s.url} target="_blank" rel="noopener noreferrer" data-highlighted={badge === s.key} className={style}>
                <span className="text-[10px] uppercase">{s.small}</span>
                <span className="text-sm font-semibold">{s.name}</span>
              </a>
            ) : (
              <span key={s.key} title="Disponibil în curând" data-highlighted={badge === s.key} className={`${style} opacity-60`}>
                <span className="text-[10px] uppercase">{s.small}</span>
                <span className="text-sm font-semibold">{s.name}</span>
              </span>
            );
          })}
        </div>
      </section>

      <section className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
        {tiles.map(({ icon: Icon, title, text }) => (
          <div key={title} className="rounded-xl border border-slate-200 bg-white p-4">
            <Icon className="h-5 w-5 text-indigo-600" aria-hidden />
            <p className="mt-2 text-sm font-semibold text-slate-900">{title}</p>
            <p className="text-sm text-slate-600">{text}</p>
          </div>
        ))}
      </section>
    </div>
  );
}
