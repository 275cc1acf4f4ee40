"use client";

import { useState } from "react";
import Link from "next/link";
import {
  BadgeCheck,
  Boxes,
  Calculator,
  FileText,
  Landmark,
  Lock,
  Receipt,
  ShieldCheck,
  Sprout,
  Truck,
  Users,
  Workflow,
} from "lucide-react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { useAuthStore } from "@/lib/auth/store";
import { initialsOf } from "@/lib/landing/initials";
import { makerServiceUrl } from "@/lib/site/config";
import { VignetteMenu } from "./VignetteMenu";

// The sign-in steps come with the first opening of the dialog.
const signInDialog = onDemand(() => import("./SignInDialog"));

const CAPABILITIES = [
  { icon: Receipt, title: "Facturare și e-Factura", desc: "Facturi, proforme și avize, trimise automat în SPV-ul ANAF." },
  { icon: Users, title: "CRM și oferte", desc: "Clienți, oportunități, oferte semnate online și contracte." },
  { icon: Boxes, title: "Stocuri și producție", desc: "Gestiuni, NIR, transferuri, inventariere, rețete și loturi." },
  { icon: Calculator, title: "Contabilitate", desc: "Jurnal, TVA, declarații, SAF-T și închideri de lună." },
  { icon: Landmark, title: "Trezorerie", desc: "Încasări, plăți, extrase bancare și previziunea de numerar." },
  { icon: FileText, title: "Rapoarte și analize", desc: "Vânzări, profitabilitate, încasări și stocuri dintr-o privire." },
];

const STEPS = [
  { title: "Creează contul", desc: "Scrii CUI-ul, iar datele firmei se completează din registru." },
  { title: "Conectează SPV-ul", desc: "O singură autorizare pentru e-Factura și e-Transport." },
  { title: "Emite prima factură", desc: "Alegi clientul, adaugi produsele și trimiți în câteva secunde." },
];

const MODULES = [
  {
    icon: Truck,
    title: "Transport",
    tag: "Pentru case de expediții și transportatori.",
    features: ["Dispecerat", "Curse și CMR", "Flotă și mentenanță", "Șoferi și decontări", "Hartă live", "Cold chain"],
  },
  {
    icon: Sprout,
    title: "Agricultură",
    tag: "Pentru ferme și cooperative agricole.",
    features: ["Parcele pe hartă", "Culturi și rotație", "Lucrări agricole", "Inputuri", "Satelit NDVI", "Trasabilitate"],
  },
];

const INTEGRATIONS = ["ANAF e-Factura", "ANAF e-Transport", "Open banking", "Plăți cu cardul", "SMS", "E-mail"];

const SECURITY = [
  "Date găzduite în Uniunea Europeană",
  "Autentificare în doi pași",
  "Roluri și permisiuni pe fiecare modul",
  "Copii de siguranță zilnice",
];

const FAQ = [
  ["Pot încerca gratuit?", "Da, contul nou se creează gratuit și poți emite facturi imediat."],
  ["Funcționează cu e-Factura?", "Da, facturile către firme pleacă automat în SPV, iar starea lor se vede în aplicație."],
  ["Există aplicație pentru calculator?", "Da, aplicația desktop lucrează și fără internet și sincronizează când revine conexiunea."],
];

/** The public home page: a presentation of the service with a sign-in dialog. */
export function LandingPage({ buildYear }: { buildYear: number }) {
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const signedIn = useAuthStore((s) => Boolean(s.accessToken && s.user));
  const user = useAuthStore((s) => s.user);
  const [dialogOpen, setDialogOpen] = useState(false);
  const dialog = useOnDemand(signInDialog, dialogOpen);
  const openDialog = () => setDialogOpen(true);
  const restoredIn = isHydrated && signedIn;

  return (
    <div className="min-h-dvh bg-white text-slate-900">
      <header className="sticky top-0 z-30 border-b border-slate-100 bg-white">
        <div className="mx-auto flex h-16 max-w-6xl items-center gap-3 px-4">
          <Link href="/" className="text-lg font-bold tracking-tight">
            LOM<span className="text-indigo-600">.ERP</span>
          </Link>
          <span className="flex-1" />
          <VignetteMenu />
          <div className="flex min-w-[9rem] items-center justify-end gap-2" data-testid="landing-header-session">
            {!isHydrated ? null : restoredIn ? (
              <>
                <span className="flex h-9 w-9 items-center justify-center rounded-full bg-indigo-600 text-sm font-semibold text-white" aria-label="Contul tău">
                  {initialsOf(user?.full_name, user?.email)}
                </span>
                <Link href="/dashboard" className="rounded-lg px-3 py-2 text-sm font-medium text-slate-800 hover:bg-slate-100">
                  Dashboard
                </Link>
              </>
            ) : (
              <>
                <Link href="/register" className="hidden rounded-lg px-3 py-2 text-sm text-slate-700 hover:bg-slate-100 sm:inline-block">
                  Cont nou
                </Link>
                <button type="button" onClick={openDialog} className="rounded-lg bg-slate-900 px-3 py-2 text-sm font-medium text-white">
                  Autentificare
                </button>
              </>
            )}
          </div>
        </div>
      </header>

      <main>
        <section className="mx-auto max-w-6xl px-4 py-20 text-center">
          <h1 className="mx-auto max-w-3xl text-4xl font-bold tracking-tight sm:text-5xl">ERP și CRM pentru IMM-urile din România</h1>
          <p className="mx-auto mt-5 max-w-2xl text-lg text-slate-600">
            Facturare cu e-Factura, stocuri, contabilitate și CRM într-o singură aplicație, pe web și pe calculator.
          </p>
          <div className="mt-8 flex flex-wrap justify-center gap-3">
            {restoredIn ? (
              <Link href="/dashboard" className="rounded-xl bg-indigo-600 px-5 py-3 font-medium text-white">
                Mergi la Dashboard
              </Link>
            ) : (
              <>
                <button type="button" onClick={openDialog} className="rounded-xl bg-indigo-600 px-5 py-3 font-medium text-white">
                  Intră în cont
                </button>
                <Link href="/register" className="rounded-xl border border-slate-300 px-5 py-3 font-medium text-slate-800">
                  Creează cont gratuit
                </Link>
              </>
            )}
          </div>
        </section>

        <section className="bg-slate-50 py-16">
          <div className="mx-auto grid max-w-6xl gap-4 px-4 sm:grid-cols-2 lg:grid-cols-3">
            {CAPABILITIES.map(({ icon: Icon, title, desc }) => (
              <div key={title} className="rounded-2xl border border-slate-200 bg-white p-5">
                <Icon className="h-6 w-6 text-indigo-600" aria-hidden />
                <h3 className="mt-3 font-semibold">{title}</h3>
                <p className="mt-1 text-sm text-slate-600">{desc}</p>
              </div>
            ))}
          </div>
        </section>

        <section className="mx-auto max-w-6xl px-4 py-16">
          <h2 className="text-center text-2xl font-semibold">Pornești în trei pași</h2>
          <ol className="mt-8 grid gap-4 sm:grid-cols-3">
            {STEPS.map((step, i) => (
              <li key={step.title} className="rounded-2xl border border-slate-200 p-5">
                <span className="flex h-8 w-8 items-center justify-center rounded-full bg-indigo-600 text-sm font-semibold text-white">{i + 1}</span>
                <h3 className="mt-3 font-semibold">{step.title}</h3>
                <p className="mt-1 text-sm text-slate-600">{step.desc}</p>
              </li>
            ))}
          </ol>
        </section>

        <section className="bg-slate-50 py-16">
          <div className="mx-auto grid max-w-6xl gap-4 px-4 md:grid-cols-2">
            {MODULES.map(({ icon: Icon, title, tag, features }) => (
              <div key={title} className="rounded-2xl border border-slate-200 bg-white p-6">
                <Icon className="h-7 w-7 text-indigo-600" aria-hidden />
                <h3 className="mt-3 text-lg font-semibold">{title}</h3>
                <p className="text-sm text-slate-600">{tag}</p>
                <ul className="mt-4 grid grid-cols-2 gap-2 text-sm text-slate-700">
                  {features.map((f) => (
                    <li key={f} className="flex items-center gap-2">
                      <BadgeCheck className="h-4 w-4 text-emerald-600" aria-hidden /> {f}
                    </li>
                  ))}
                </ul>
              </div>
            ))}
          </div>
        </section>

        <section className="mx-auto grid max-w-6xl gap-8 px-4 py-16 md:grid-cols-2">
          <div>
            <h2 className="flex items-center gap-2 text-xl font-semibold">
              <Workflow className="h-5 w-5 text-indigo-600" aria-hidden /> Integrări
            </h2>
            <ul className="mt-4 flex flex-wrap gap-2">
              {INTEGRATIONS.map((name) => (
                <li key={name} className="rounded-full border border-slate-200 px-3 py-1 text-sm text-slate-700">
                  {name}
                </li>
              ))}
            </ul>
          </div>
          <div>
            <h2 className="flex items-center gap-2 text-xl font-semibold">
              <ShieldCheck className="h-5 w-5 text-indigo-600" aria-hidden /> Securitate
            </h2>
            <ul className="mt-4 space-y-2 text-sm text-slate-700">
              {SECURITY.map((point) => (
                <li key={point} className="flex items-center gap-2">
                  <Lock className="h-4 w-4 text-slate-400" aria-hidden /> {point}
                </li>
              ))}
            </ul>
          </div>
        </section>

        <section className="bg-slate-50 py-16">
          <div className="mx-auto max-w-3xl px-4">
            <h2 className="text-center text-2xl font-semibold">Întrebări frecvente</h2>
            <div className="mt-6 space-y-2">
              {FAQ.map(([q, a]) => (
                <details key={q} className="rounded-xl border border-slate-200 bg-white px-4 py-3">
                  <summary className="cursor-pointer font-medium">{q}</summary>
                  <p className="mt-2 text-sm text-slate-600">{a}</p>
                </details>
              ))}
            </div>
          </div>
        </section>

        <section className="mx-auto max-w-6xl px-4 py-16 text-center">
          <h2 className="text-2xl font-semibold">Gata să începi?</h2>
          <div className="mt-6 flex flex-wrap justify-center gap-3">
            <Link href="/register" className="rounded-xl bg-indigo-600 px-5 py-3 font-medium text-white">
              Creează cont gratuit
            </Link>
            {restoredIn ? null : (
              <button type="button" onClick={openDialog} className="rounded-xl border border-slate-300 px-5 py-3 font-medium text-slate-800">
                Autentificare
              </button>
            )}
          </div>
        </section>
      </main>

      <footer className="border-t border-slate-100 py-10">
        <div className="mx-auto flex max-w-6xl flex-wrap items-start gap-6 px-4 text-sm text-slate-600">
          <div className="flex-1">
            <p>© {buildYear} LOM — ERP & CRM pentru IMM-uri</p>
            <p className="mt-2 flex gap-4">
              <Link href="/login" className="hover:text-slate-900">
                Autentificare
              </Link>
              <Link href="/register" className="hover:text-slate-900">
                Cont nou
              </Link>
            </p>
          </div>
          <a
            href={makerServiceUrl}
            target="_blank"
            rel="noopener noreferrer"
            className="max-w-xs rounded-2xl border border-slate-200 p-4 hover:border-indigo-300"
          >
            <span className="block font-medium text-slate-900">Servicii LOM pentru afacerea ta</span>
            <span className="mt-1 block text-xs">Site-uri, magazine online și automatizări, de la aceeași echipă.</span>
          </a>
        </div>
      </footer>

      {dialogOpen && dialog ? <dialog.SignInDialog onClose={() => setDialogOpen(false)} /> : null}
    </div>
  );
}
