import { CmrPage } from "@/components/transport/CmrPage";

export default function Page() {
  return <CmrPage />;
}
