import type { Metadata } from "next";
import { TermsPage } from "@/components/legal/LegalPages";

export const metadata: Metadata = { title: "Termeni și condiții | lom.ERP | LOM" };

export default function Page() {
  return <TermsPage />;
}
