import type { Metadata } from "next";
import { SupportPage } from "@/components/legal/LegalPages";

export const metadata: Metadata = { title: "Suport | LOM | LOM" };

export default function Page() {
  return <SupportPage />;
}
