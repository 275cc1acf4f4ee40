import type { ReactNode } from "react";
import Link from "next/link";
import { operatorIdentity } from "@/lib/site/config";

export const LEGAL_UPDATED = "13 iulie 2026";

const op = operatorIdentity;
const identity = `${op.name}, cu sediul în ${op.office}, CUI ${op.taxId}, înregistrată la Registrul Comerțului sub nr. ${op.tradeRegister}`;

function LegalFrame({ heading, intro, children }: { heading: string; intro?: ReactNode; children: ReactNode }) {
  return (
    <main className="mx-auto max-w-3xl px-4 py-10 text-slate-800">
      <p className="flex items-center gap-3 text-sm">
        <Link href="/" aria-label="Înapoi" className="text-lg text-slate-500 hover:text-slate-900">
          ←
        </Link>
        <span className="font-semibold">lom.ERP</span>
      </p>
      <h1 className="mt-6 text-3xl font-semibold text-slate-900">{heading}</h1>
      <p className="mt-2 text-sm text-slate-500">Ultima actualizare: {LEGAL_UPDATED}</p>
      {intro ? <div className="mt-6 leading-relaxed">{intro}</div> : null}
      <div className="mt-6 space-y-6 leading-relaxed">{children}</div>
    </main>
  );
}

function Sections({ items }: { items: [title: string, text: string][] }) {
  return (
    <ol className="space-y-6">
      {items.map(([title, text], i) => (
        <li key={title}>
          <h2 className="text-lg font-semibold text-slate-900">
            {i + 1}. {title}
          </h2>
          <p className="mt-2">{text}</p>
        </li>
      ))}
    </ol>
  );
}

const TERMS: [string, string][] = [
  ["Obiectul", "Acești termeni reglementează folosirea platformei lom.ERP, pe web și în aplicația desktop, de către firmele care își creează cont și utilizatorii lor."],
  ["Contul", "Contul se creează pe baza CUI-ului firmei. Titularul răspunde de corectitudinea datelor și de păstrarea confidențială a parolei."],
  ["Utilizatorii firmei", "Administratorul contului invită colegi și le stabilește drepturile. Acțiunile fiecărui utilizator sunt înregistrate în istoricul documentelor."],
  ["Serviciile", "Platforma oferă facturare, transmitere în e-Factura, stocuri, contabilitate, CRM și modulele activate de firmă."],
  ["Prețuri și plată", "Abonamentele și serviciile plătite sunt afișate în aplicație înainte de activare și se facturează lunar."],
  ["Obligațiile utilizatorului", "Utilizatorul folosește platforma conform legii și nu încearcă să acceseze datele altor firme sau să perturbe funcționarea serviciului."],
  ["Datele firmei", "Datele introduse rămân ale firmei. Le poți exporta oricând, iar la închiderea contului sunt șterse după termenele legale de păstrare."],
  ["Disponibilitate", "Depunem toate eforturile ca serviciul să fie disponibil permanent; lucrările planificate sunt anunțate din timp."],
  ["Răspundere", "Răspunderea operatorului este limitată la valoarea abonamentului plătit în ultimele 12 luni, cu excepția cazurilor prevăzute de lege."],
  ["Încetarea", "Poți închide contul oricând din setări. Operatorul poate suspenda un cont care încalcă acești termeni, după o notificare prealabilă."],
  ["Legea aplicabilă", "Acești termeni sunt guvernați de legea română. Litigiile se soluționează pe cale amiabilă sau de instanțele competente din România."],
];

const PRIVACY: [string, string][] = [
  ["Operatorul de date", `Operatorul datelor este ${identity}. Ne poți scrie la ${op.email}.`],
  ["Datele prelucrate", "Prelucrăm datele contului (nume, e-mail, telefon), datele firmei și documentele pe care le introduci în platformă."],
  ["Scopuri și temeiuri legale", "Datele sunt prelucrate pentru furnizarea serviciului (contract), obligațiile fiscale (obligație legală) și securitatea platformei (interes legitim)."],
  ["Persoane împuternicite", "Folosim furnizori de găzduire, e-mail, SMS și plăți cu care avem contracte de prelucrare conforme GDPR."],
  ["Transferuri în afara UE/SEE", "Datele sunt găzduite în Uniunea Europeană. Un transfer în afara UE/SEE are loc doar cu garanțiile prevăzute de GDPR."],
  ["Durata păstrării", "Păstrăm datele cât timp contul este activ și apoi pe durata impusă de legislația fiscală și contabilă."],
  ["Drepturile tale", "Ai dreptul de acces, rectificare, ștergere, restricționare, portabilitate și opoziție, precum și dreptul de a te adresa ANSPDCP."],
  ["Securitate", "Datele sunt transmise criptat, accesul este controlat prin roluri, iar autentificarea în doi pași este disponibilă pentru fiecare cont."],
  ["Cookie-uri", "Folosim doar cookie-urile necesare autentificării și funcționării aplicației; nu folosim cookie-uri de publicitate."],
  ["Minori", "Platforma se adresează firmelor și nu este destinată persoanelor sub 16 ani."],
  ["Modificări", "Orice modificare a acestei politici este publicată pe această pagină, cu data ultimei actualizări."],
];

export function TermsPage() {
  return (
    <LegalFrame heading="Termeni și condiții" intro={<p>Prin crearea unui cont lom.ERP accepți termenii de mai jos. Serviciul este operat de {identity}.</p>}>
      <Sections items={TERMS} />
    </LegalFrame>
  );
}

export function PrivacyPage() {
  return (
    <LegalFrame heading="Politica de confidențialitate" intro={<p>Protejăm datele tale și ale firmei tale. Mai jos afli ce date prelucrăm, de ce și ce drepturi ai.</p>}>
      <Sections items={PRIVACY} />
    </LegalFrame>
  );
}

export function SupportPage() {
  return (
    <LegalFrame heading="Suport LOM">
      <section>
        <h2 className="text-lg font-semibold text-slate-900">Contact direct</h2>
        <p className="mt-2">
          Scrie-ne la{" "}
          <a href={`mailto:${op.email}`} className="text-indigo-700 underline">
            {op.email}
          </a>{" "}
          și îți răspundem în aceeași zi lucrătoare.
        </p>
      </section>
      <section>
        <h2 className="text-lg font-semibold text-slate-900">Centrul de ajutor</h2>
        <p className="mt-2">Ghiduri pas-cu-pas pentru fiecare ecran al aplicației și un asistent care îți răspunde din ghid.</p>
        <Link href="/ajutor/" className="mt-2 inline-block font-medium text-indigo-700 underline">
          Deschide Centrul de ajutor
        </Link>
      </section>
      <section>
        <h2 className="text-lg font-semibold text-slate-900">Cine suntem</h2>
        <p className="mt-2">{identity}.</p>
      </section>
      <p className="flex gap-4 text-sm">
        <Link href="/confidentialitate/" className="text-indigo-700 underline">
          Politica de confidențialitate
        </Link>
        <Link href="/termeni/" className="text-indigo-700 underline">
          Termeni și condiții
        </Link>
      </p>
    </LegalFrame>
  );
}
