import { TollProductPage, tollProductMetadata } from "@/components/tollshop/TollProductPage";
import { tollForeignLocales } from "@/lib/vignette/toll-language";

// One exported folder per language; no other value is served.
export const dynamicParams = false;

export function generateStaticParams() {
  return tollForeignLocales.map((lang) => ({ lang }));
}

export async function generateMetadata({ params }: { params: Promise<{ lang: string }> }) {
  return tollProductMetadata("RO", (await params).lang);
}

export default async function Page({ params }: { params: Promise<{ lang: string }> }) {
  return <TollProductPage code="RO" locale={(await params).lang} />;
}
