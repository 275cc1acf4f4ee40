import { TachographPage } from "@/components/transport/hours/TachographPage";

export default function Page() {
  return <TachographPage />;
}
